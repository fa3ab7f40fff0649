// The pop-up's place as tmux's formats compute it in the binding, expanded by a tmux server of the
// test's own, against the place zant computes for the same pane.
#include "apps/tmux/popup_place_format.h"
#include "apps/tmux/popup_session.h"

#include "tests/support/process.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

namespace tmux {
namespace {

// Each test has a tmux server of its own, on a socket in its temporary folder and with an empty
// configuration, so the user's sessions and settings play no part. temp_ is declared before
// socket_, which is a path inside it.
class PopupPlaceFormat : public ::testing::Test {
  protected:
    // sleep keeps the pane alive without printing anything, so the cursor moves only when a test
    // sends keys.
    void SetUp() override { tmux({"new-session", "-d", "-x", "100", "-y", "30", "sleep 600"}); }
    void TearDown() override { tmux({"kill-server"}); }

    // What tmux's display-message makes of `format`.
    std::string expanded(const std::string& format) {
        std::string out = tmux({"display-message", "-p", format});
        // Drops the newline that display-message prints after the text; with no newline, find
        // gives npos and the whole output is kept.
        return out.substr(0, out.find('\n'));
    }
    std::string tmux(const std::vector<std::string>& arguments) {
        // -S and -f are options of tmux itself and have to come before the command's name.
        std::vector<std::string> argv = {"-S", socket_, "-f", "/dev/null"};
        argv.insert(argv.end(), arguments.begin(), arguments.end());
        return support::run_process("tmux", argv, {.errors_file = "/dev/null"}).output;
    }

    support::TempFolder temp_;
    std::string socket_ = temp_.file("tmux.socket");
};

TEST_F(PopupPlaceFormat, TheRowsAreZantsForEveryHeightAndCursorRow) {
    for (int height : {15, 20, 24, 25, 26, 42, 43, 44, 49, 50, 51, 100})
        for (int row : {0, 1, 14, 15, 16, 20, 30, 42, 49, 60, 99}) {
            // A cursor cannot stand below the pane's last row, so a pair such as height 15 and row
            // 20 is left out.
            if (row >= height) continue;
            PaneView view;
            view.columns = 100;
            view.rows = height;
            view.cursor = {row, 3, true};
            // Height and row go in as plain numbers where the binding has formats, so one window
            // of 100x30 serves for all the sizes.
            std::string top = expanded(pc_top_format(std::to_string(height), std::to_string(row)));
            EXPECT_EQ(top, std::to_string(popup_place(view, 0).window.top))
                << height << " rows, the cursor on row " << row;
        }
}

TEST_F(PopupPlaceFormat, TheLeftColumnIsZantsForACursorAloneForEveryWidthAndColumn) {
    for (int width : {80, 81, 100, 119, 120, 121, 200, 300})
        for (int column : {0, 39, 79, 80, 81, 100, 119, 120, 121, 160, 199, 200, 250, 299}) {
            if (column >= width) continue;
            PaneView view;
            view.columns = width;
            view.rows = 25;
            view.cursor = {3, column, true};
            std::string left =
                expanded(pc_left_format(std::to_string(width), std::to_string(column)));
            // With nullptr for the cursor row's text, zant too works from the cursor alone, which
            // is all that the format knows. A long word may still move zant's own column
            // afterwards.
            EXPECT_EQ(left, std::to_string(pc_left_column(view, nullptr)))
                << width << " columns, the cursor in column " << column;
        }
}

TEST_F(PopupPlaceFormat, TheCursorAndTheLinesAreThePanesOutsideCopyMode) {
    EXPECT_EQ(expanded(cursor_row_format()), expanded("#{cursor_y}"));
    EXPECT_EQ(expanded(cursor_column_format()), expanded("#{cursor_x}"));
    EXPECT_EQ(expanded(popup_at_once_format()), "1");
    // One column short of the PC's 80, then one row short of the window's 15: each alone must turn
    // the immediate pop-up off.
    for (const char* size : {"79x30", "100x14"}) {
        std::string s = size;
        tmux({"resize-window", "-x", s.substr(0, s.find('x')), "-y", s.substr(s.find('x') + 1)});
        EXPECT_EQ(expanded(popup_at_once_format()), "0")
            << "zant says what a pane of " << s << " lacks";
    }
    EXPECT_EQ(expanded(capture_line_format("7")), "7");
}

TEST_F(PopupPlaceFormat, InCopyModeTheyAreCopyModes) {
    tmux({"resize-window", "-x", "200", "-y", "30"});
    // sleep reads nothing, but the terminal echoes the keys: 40 line ends in a pane of 30 rows
    // push lines into the history.
    tmux({"send-keys", "-l", "x"}); // history for copy mode to scroll in
    for (int i = 0; i < 40; ++i)
        tmux({"send-keys", "Enter"});
    tmux({"copy-mode"});
    tmux({"send-keys", "-X", "-N", "5", "scroll-up"});
    tmux({"send-keys", "-X", "end-of-line"});
    EXPECT_EQ(expanded("#{scroll_position}"), "5");
    EXPECT_EQ(expanded(cursor_row_format()), expanded("#{copy_cursor_y}"));
    EXPECT_EQ(expanded(cursor_column_format()), expanded("#{copy_cursor_x}"));
    EXPECT_EQ(expanded(capture_line_format("7")), "2");
}

} // namespace
} // namespace tmux
