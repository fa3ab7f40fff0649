// The line for tmux.conf that makes a key open ZANT over the pane it is pressed in:
//   bind-key -n M-Space run-shell -C "capture-pane ... ; save-buffer ... ; #{?PANE-LARGE-ENOUGH,
//       display-popup ... /usr/bin/zant --tmux '#{pane_id}' --tmux-view '...' --tmux-popup LEFT
//       ..., run-shell -b \"exec /usr/bin/zant --tmux ...\"}"
// run-shell -C expands formats (display-popup does not) and runs the result as tmux's commands:
// tmux saves the pane's text and opens the pop-up with zant in it at once, its place computed in
// formats (the zant in it opens it again where a long word right of column 80 puts it); only a
// pane too small for ZANT's window has zant start in the background, to say so. What the user gave
// zant with --tmux-binding (the drive, the dictionary, the hotkey) is carried into both, quoted for
// the shell or tmux's commands, then for tmux's formats and its configuration file.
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
// `arguments`; the pane's text saved in `text_folder` (pane_text_file).
std::string tmux_binding(const std::string& key, const std::string& zant,
                         const std::vector<std::string>& arguments, const std::string& text_folder);

} // namespace tmux
