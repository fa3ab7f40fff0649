// Where the PC's text screen lies on the program's screen. The PC has 80 columns and 25, 43 or 50
// rows; the program has the user's whole terminal. While no pop-up is open the PC's screen follows
// the program's cursor, so that when the hotkey comes it holds the cursor and the word under it,
// and ZANT's window (over the PC's top rows) appears just above the cursor's row.
#pragma once

namespace terminal {

constexpr int kPcColumns = 80;
constexpr int kPcMaxRows = 50;
// The rows of the PC's text modes, the largest first.
constexpr int kPcTextModeRows[] = {kPcMaxRows, 43, 25};
// The smallest terminal zant works in: a 24-row terminal gets the PC's 25 rows, the last of which
// stands for no row of the terminal.
constexpr int kMinimumColumns = 80;
constexpr int kMinimumRows = 24;

struct PcWindow {
    int top = 0;  // the program's row shown in the PC's row 0
    int left = 0; // the program's column shown in the PC's column 0
    int rows = 25;
    friend bool operator==(const PcWindow&, const PcWindow&) = default;
};

// The largest text mode (25, 43 or 50 rows) that a terminal of `terminal_rows` rows shows.
int pc_rows_for(int terminal_rows);

// The PC's screen of `pc_rows` rows on a program's screen of `rows` x `columns`, holding the
// cursor and the word (columns `word_start` to `word_end`, exclusive) around it.
PcWindow place_pc_window(int rows, int columns, int pc_rows, int cursor_row, int cursor_column,
                         int word_start, int word_end);

} // namespace terminal
