// The pop-up's place in tmux's formats, so that the binding can open the pop-up itself as the key
// is pressed, before zant has started: the same rows as popup_place, and its left column but for
// a word that reaches more than 40 columns to one side of a cursor right of the PC's 80 columns
// (the zant in the pop-up looks at the word and opens the pop-up again where it belongs).
#pragma once

#include <string>

namespace tmux {

// The cursor's row and column as PaneView has them: copy mode's in copy mode.
std::string cursor_row_format();
std::string cursor_column_format();
// 1 when the binding can open the pop-up itself: the pane holds ZANT's window; else 0, and zant
// says what the pane lacks.
std::string popup_at_once_format();
// The pane's row at the PC's top for a pane of `height` rows with the cursor on row `row` (each a
// format or a number).
std::string pc_top_format(const std::string& height, const std::string& row);
// The PC's left column for a pane of `width` columns with the cursor in column `column`, as if
// the word at the cursor were the cursor's cell alone: 0 within the PC's 80 columns, else the
// cursor 40 columns into the PC's screen, within the pane.
std::string pc_left_format(const std::string& width, const std::string& column);
// capture-pane's line number (-S, -E) for the pane's row `row`: copy mode shows its lines
// `scroll_position` up.
std::string capture_line_format(const std::string& row);

} // namespace tmux
