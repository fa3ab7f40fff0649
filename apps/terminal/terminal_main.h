// zant's terminal mode: `zant [--drive DIR] [--hotkey KEY] [DICTIONARY] [-- COMMAND [ARGS...]]`.
#pragma once

#include <string>
#include <vector>

namespace terminal {

// Runs the mode with the arguments after the program name; gives the exit code (the command's).
// Ends the process by the same signal when zant itself was ended by SIGTERM, SIGHUP, SIGINT or
// SIGQUIT, after the user's terminal is restored.
int terminal_main(const std::vector<std::string>& arguments);

} // namespace terminal
