// What ZANT typed, for the pane's program: the key words the PC's foreground program read after
// the window closed, as the wrapper would have handed them to its program (apps/terminal's
// emulator_key_of_word), sent with tmux's send-keys: runs of characters literally (-l), the keys
// with a name of their own by tmux's name, so that tmux encodes them for the pane's modes.
#pragma once

#include "apps/tmux/tmux_command.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tmux {

// The send-keys commands for `typed` into pane `pane`; none when nothing was typed. A pane in one
// of tmux's modes leaves it first, so that the text reaches the program, not copy mode.
std::vector<TmuxCommand> typing_commands(const std::string& pane, bool in_mode,
                                         const std::vector<uint16_t>& typed);

} // namespace tmux
