// What a tmux pane shows, as tmux tells it: its size, its cursor (copy mode's when the pane is in
// copy mode) and its visible text with colours, put into a terminal emulator's screen so that the
// PC's screen is filled from it as the wrapper fills it from the program's.
#pragma once

#include "apps/terminal/child_screen.h"
#include "apps/tmux/tmux_command.h"

#include <optional>
#include <string>

namespace tmux {

struct PaneView {
    std::string version; // of the tmux server
    int columns = 0, rows = 0;
    terminal::CursorState cursor;
    bool in_mode = false;    // copy mode, or another of tmux's modes, covers the pane
    bool copy_mode = false;  // the cursor and the text are copy mode's
    int scroll_position = 0; // copy mode's lines above the pane's screen
};

// The format whose expansion `parse_pane_view` reads: what the binding's run-shell passes on
// (--tmux-view), so that zant need not ask tmux before it opens the pop-up.
const char* pane_view_format();
// The command that prints it for pane `pane`.
TmuxCommand pane_view_query(const std::string& pane);
// The command that prints `rows` rows of the text the pane shows now from its row `top` on (copy
// mode's lines when in copy mode).
TmuxCommand pane_text_query(const std::string& pane, const PaneView& view, int top, int rows);

// The first line of `printed`; nothing when it is not what the query prints.
std::optional<PaneView> parse_pane_view(const std::string& printed);

// Whether a tmux version ("3.3a", "next-3.4") is 3.2 or later.
bool has_popups(const std::string& version);

// Line `n` (from 0) of capture-pane's lines; empty past the last.
std::string captured_line(const std::string& captured, int n);

// The lines of capture-pane (with their colours) onto `screen`, row by row; a screen narrower than
// the pane gets each line's left part, what lies beyond written over its last column.
void show_pane_text(const std::string& captured, terminal::ChildScreen& screen);

} // namespace tmux
