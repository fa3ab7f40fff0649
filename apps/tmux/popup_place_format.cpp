#include "apps/tmux/popup_place_format.h"

#include "apps/terminal/pc_window.h"
#include "apps/tmux/popup_session.h"

#include <iterator>

namespace tmux {

namespace {

using terminal::kPcColumns;

constexpr char kInCopyMode[] = "#{==:#{pane_mode},copy-mode}";

std::string number(int n) {
    return std::to_string(n);
}

// tmux's formats have no minimum or maximum but a choice on a comparison.
std::string smaller(const std::string& a, const std::string& b) {
    return "#{?#{e|<:" + a + "," + b + "}," + a + "," + b + "}";
}

std::string larger(const std::string& a, const std::string& b) {
    return "#{?#{e|<:" + a + "," + b + "}," + b + "," + a + "}";
}

// terminal::pc_rows_for.
std::string pc_rows_format(const std::string& height) {
    std::string rows = number(std::end(terminal::kPcTextModeRows)[-1]);
    for (auto mode = std::rbegin(terminal::kPcTextModeRows) + 1;
         mode != std::rend(terminal::kPcTextModeRows); ++mode)
        rows =
            "#{?#{e|>=:" + height + "," + number(*mode) + "}," + number(*mode) + "," + rows + "}";
    return rows;
}

} // namespace

std::string cursor_row_format() {
    return std::string("#{?") + kInCopyMode + ",#{copy_cursor_y},#{cursor_y}}";
}

std::string cursor_column_format() {
    return std::string("#{?") + kInCopyMode + ",#{copy_cursor_x},#{cursor_x}}";
}

std::string popup_at_once_format() {
    return "#{&&:#{e|>=:#{pane_width}," + number(terminal::kMinimumColumns) +
           "},#{e|>=:#{pane_height}," + number(kWindowRows) + "}}";
}

// As terminal::place_pc_window: the cursor's row just below ZANT's window, the PC's rows within
// the pane where they fit, else from its top.
std::string pc_top_format(const std::string& height, const std::string& row) {
    std::string below_window = "#{e|-:" + row + "," + number(kWindowRows) + "}";
    std::string lowest = "#{e|-:" + height + "," + pc_rows_format(height) + "}";
    return larger("0", smaller(below_window, lowest));
}

// As terminal::place_pc_window with the word's start and end at the cursor.
std::string pc_left_format(const std::string& width, const std::string& column) {
    std::string centred = "#{e|-:" + column + "," + number(kPcColumns / 2) + "}";
    std::string rightmost = "#{e|-:" + width + "," + number(kPcColumns) + "}";
    return "#{?#{e|<:" + column + "," + number(kPcColumns) + "},0," +
           larger("0", smaller(centred, rightmost)) + "}";
}

std::string capture_line_format(const std::string& row) {
    return "#{e|-:" + row + ",#{?" + kInCopyMode + ",#{scroll_position},0}}";
}

} // namespace tmux
