/*
 * Checks the choice of a PC text mode for a terminal's height, and the placing of that 80-column
 * window over a larger terminal so that the cursor and the word at it are inside.
 */
#include "apps/terminal/pc_window.h"

#include <gtest/gtest.h>

namespace terminal {
namespace {

// The pairs sit on both sides of each step: 42 rows still give 25, and 43 give 43. Below 25 rows
// the result stays 25, so the window can be taller than the terminal.
TEST(PcWindow, TheLargestTextModeTheTerminalsHeightAllows) {
    const struct {
        int terminal_rows, pc_rows;
    } kCases[] = {{24, 25}, {25, 25}, {42, 25}, {43, 43}, {49, 43}, {50, 50}, {60, 50}, {200, 50}};
    for (const auto& c : kCases)
        EXPECT_EQ(pc_rows_for(c.terminal_rows), c.pc_rows) << c.terminal_rows << " rows";
}

// With the cursor in column 150, left is 150 - 40 = 110. With the cursor in column 120 that would
// be 80, but the word starts at 70, so left moves to 70. In 120 columns left stops at 120 - 80 =
// 40.
TEST(PcWindow, HoldsTheCursorAndItsWordWholeWithTheCursorsRowBelowZantsWindow) {
    const struct {
        const char* what;
        int rows, columns, pc_rows, cursor_row, cursor_column, word_start, word_end;
        PcWindow expected;
    } kCases[] = {
        {"80x24: all of it", 24, 80, 25, 23, 79, 75, 80, {0, 0, 25}},
        {"columns 0 to 79 while the cursor is in them", 60, 200, 50, 5, 79, 70, 85, {0, 0, 50}},
        {"around the cursor in column 150", 60, 200, 50, 33, 150, 145, 150, {10, 110, 50}},
        {"a word that would be cut on the left", 40, 200, 25, 20, 120, 70, 125, {5, 70, 25}},
        {"a word that would be cut on the right", 40, 200, 25, 30, 81, 81, 130, {15, 50, 25}},
        {"no further than the last column", 40, 120, 25, 39, 119, 115, 120, {15, 40, 25}},
        {"a word longer than 80 columns: around the cursor",
         50,
         300,
         50,
         0,
         200,
         10,
         290,
         {0, 160, 50}},
        {"a cursor near the top: from the top", 45, 100, 43, 1, 0, 0, 0, {0, 0, 43}},
    };
    for (const auto& c : kCases) {
        PcWindow w = place_pc_window(c.rows, c.columns, c.pc_rows, c.cursor_row, c.cursor_column,
                                     c.word_start, c.word_end);
        EXPECT_EQ(w.top, c.expected.top) << c.what;
        EXPECT_EQ(w.left, c.expected.left) << c.what;
        EXPECT_EQ(w.rows, c.expected.rows) << c.what;
        // The `max` allows for the 24-row terminal, whose 25-row window reaches one row past its
        // end.
        EXPECT_LE(w.top + w.rows, std::max(c.rows, w.rows)) << c.what;
        EXPECT_LE(w.left + kPcColumns, c.columns) << c.what;
    }
}

} // namespace
} // namespace terminal
