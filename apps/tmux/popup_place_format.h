// The pop-up's place in tmux's formats, so that the binding can open the pop-up itself as the key
// is pressed, before zant has started: the same rows as popup_place, for a cursor within the PC's
// 80 columns (its left column 0).
#pragma once

#include <string>

namespace tmux {

// The cursor's row and column as PaneView has them: copy mode's in copy mode.
std::string cursor_row_format();
std::string cursor_column_format();
// 1 when the binding can open the pop-up itself: the PC's left column is 0 whatever the text
// (place_needs_text is false) and the pane holds ZANT's window; else 0, and zant looks first (or
// says what the pane lacks).
std::string popup_at_once_format();
// The pane's row at the PC's top for a pane of `height` rows with the cursor on row `row` (each a
// format or a number).
std::string pc_top_format(const std::string& height, const std::string& row);
// capture-pane's line number (-S, -E) for the pane's row `row`: copy mode shows its lines
// `scroll_position` up.
std::string capture_line_format(const std::string& row);

} // namespace tmux
