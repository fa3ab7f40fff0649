// The pane's text as the binding has tmux save it at the key press (capture-pane, save-buffer),
// before zant has started: a file in a folder only the user can enter, read once by the zant in
// the pop-up and removed. What the folder or the file fails to show as the user's own is not
// read: zant asks tmux for the text itself then.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace tmux {

// $XDG_STATE_HOME/zant/tmux, else ~/.local/state/zant/tmux.
std::filesystem::path pane_text_folder();

// `folder` made (its parents as usual) or kept, only the user's to enter. False with `error` when
// it is not the user's own.
bool make_private_folder(const std::filesystem::path& folder, std::string& error);

// The text in `file`, when the file and its folder are the user's alone; taken, the file is
// removed.
std::optional<std::string> read_pane_text(const std::filesystem::path& file);
std::optional<std::string> take_pane_text(const std::filesystem::path& file);
void remove_pane_text(const std::filesystem::path& file);

} // namespace tmux
