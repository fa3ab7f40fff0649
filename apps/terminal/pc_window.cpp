#include "apps/terminal/pc_window.h"

#include <algorithm>
#include <iterator>

namespace terminal {

namespace {

// ZANT's window covers the PC's top rows; the cursor's row comes just below it where it can.
constexpr int kPopupRows = 15;

int clamp_low(int value, int high) {
    return std::max(0, std::min(value, high));
}

} // namespace

int pc_rows_for(int terminal_rows) {
    for (int rows : kPcTextModeRows)
        if (terminal_rows >= rows) return rows;
    return std::end(kPcTextModeRows)[-1];
}

PcWindow place_pc_window(int rows, int columns, int pc_rows, int cursor_row, int cursor_column,
                         int word_start, int word_end) {
    PcWindow w;
    w.rows = pc_rows;
    w.top = clamp_low(cursor_row - kPopupRows, rows - pc_rows);
    if (cursor_column < kPcColumns) return w;
    int left = cursor_column - kPcColumns / 2;
    if (word_end - word_start <= kPcColumns) {
        left = std::min(left, word_start);
        left = std::max(left, word_end - kPcColumns);
    }
    w.left = clamp_low(left, columns - kPcColumns);
    return w;
}

} // namespace terminal
