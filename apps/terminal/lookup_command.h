// `zant --lookup WORD...` with the dictionary that the window would have: the one named, or the
// one of drive C: (made first on a first start).
#pragma once

#include "apps/terminal/terminal_options.h"

#include <filesystem>

namespace terminal {

// The exit code: 0 when every word was found, 1 when one was not or there is no dictionary.
int lookup_command(const TerminalOptions& options, const std::filesystem::path& drive);

} // namespace terminal
