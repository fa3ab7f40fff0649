// zant over a tmux pane, with no wrapper between tmux and the pane's program:
//   zant [--drive DIR] [--hotkey KEY] [DICTIONARY] --tmux-binding   the line for tmux.conf
//   zant [--drive DIR] [--hotkey KEY] [DICTIONARY] --tmux PANE      opens the pop-up
//   zant ... --tmux PANE --tmux-view VIEW --tmux-popup LEFT         the program in the pop-up
#pragma once

#include "apps/terminal/terminal_options.h"

namespace tmux {

// Prints the binding for the options given with --tmux-binding; 0.
int tmux_binding_main(const terminal::TerminalOptions& options);

// Looks up the word at PANE's cursor in a tmux pop-up and types what ZANT types into the pane:
// with --tmux-popup in the pop-up itself, else by opening it. 1 with a message outside tmux, with
// a tmux older than 3.2, or when the pop-up cannot be had.
int tmux_main(const terminal::TerminalOptions& options);

} // namespace tmux
