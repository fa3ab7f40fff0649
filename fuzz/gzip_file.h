// Bytes as a gzip stream, so that a fuzz input can hold the plain text of a compressed file and
// still reach the reader behind the decompression.
#pragma once

#include <string>
#include <string_view>

namespace fuzz {

std::string gzip(std::string_view bytes);

} // namespace fuzz
