// If zant fails for all that (a fatal signal: SIGSEGV, SIGBUS, SIGABRT, SIGFPE, SIGILL), the user's
// terminal is given back before the signal takes its course: its modes as zant found them, every
// report and key protocol that zant asks for off, the default style and a visible cursor. The
// handler does only what a signal handler may: it writes bytes made beforehand with write(2), sets
// the saved modes with tcsetattr and raises the signal again with its default action.
#pragma once

#include <cstddef>
#include <string>
#include <termios.h>

namespace terminal {

// From here on a fatal signal writes `bytes` (at most kMostBytes of them) to `output` and gives
// the terminal of `input` its modes `saved` again.
void give_back_on_failure(int input, int output, const termios& saved, const std::string& bytes);
constexpr size_t kMostBytes = 512;
// The signals' former handling again.
void stop_giving_back();

} // namespace terminal
