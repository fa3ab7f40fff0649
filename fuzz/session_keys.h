// The keys that the session target presses, by the input's bytes: every key of the window's table
// (apps/window_keys.h) once, in its order, then a few keys that the table does not list.
#pragma once

#include <string_view>
#include <vector>

namespace fuzz {

const std::vector<std::string_view>& session_keys();

// The byte that presses the key called `name`; the number of keys when none is.
size_t session_key_byte(std::string_view name);

} // namespace fuzz
