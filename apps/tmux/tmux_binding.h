// The line for tmux.conf that makes a key open ZANT over the pane it is pressed in:
//   bind-key -n M-Space run-shell -b "/usr/bin/zant --tmux '#{pane_id}' --tmux-view '...'"
// The command is run by tmux's run-shell, which expands formats (display-popup does not), in the
// background, so that the pop-up it opens gets the keys. What the user gave zant with
// --tmux-binding (the drive, the dictionary, the hotkey) is carried into it, quoted for the shell
// and then for tmux's formats and its configuration file.
#pragma once

#include "apps/terminal_key.h"

#include <optional>
#include <string>
#include <vector>

namespace tmux {

// tmux's name of a key ("M-Space", "F12", "C-]", "M-z", "C-F5"), or nothing for a key that tmux
// names otherwise than zant reads it.
std::optional<std::string> tmux_key_name(const terminal::TerminalKey& key);

// A word for the shell: as it is when it needs no quoting, else in single quotes.
std::string shell_word(const std::string& word);

// The binding of `key` to `zant` (its path) run with "--tmux PANE --tmux-view VIEW" and then
// `arguments`.
std::string tmux_binding(const std::string& key, const std::string& zant,
                         const std::vector<std::string>& arguments);

} // namespace tmux
