#include "apps/terminal/child_screen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace terminal {
namespace {

struct Screen : ChildScreen {
    Screen() : ChildScreen(25, 80) {}
    void feed(const std::string& s) { ChildScreen::feed(s.data(), s.size()); }
    uint32_t at(int row, int column) const {
        VTermScreenCell c;
        cell(row, column, c);
        return c.chars[0];
    }
    std::string row_text(int row, int n) const {
        std::string s;
        for (int i = 0; i < n; ++i)
            s += char(at(row, i) ? at(row, i) : ' ');
        return s;
    }
};

TEST(ChildScreen, ShowsTheProgramsText) {
    Screen s;
    s.feed("hello\r\nworld");
    EXPECT_EQ(s.row_text(0, 5), "hello");
    EXPECT_EQ(s.row_text(1, 5), "world");
    CursorState c = s.cursor();
    EXPECT_EQ(c.row, 1);
    EXPECT_EQ(c.column, 5);
}

TEST(ChildScreen, TheWindowTitleOfOsc0And2IsTakenOnceEach) {
    Screen s;
    std::string title;
    EXPECT_FALSE(s.take_title(title));
    s.feed("\x1b]0;first\a");
    ASSERT_TRUE(s.take_title(title));
    EXPECT_EQ(title, "first");
    EXPECT_FALSE(s.take_title(title));
    s.feed("\x1b]2;вторая\x1b\\\x1b]1;icon only\a");
    ASSERT_TRUE(s.take_title(title));
    EXPECT_EQ(title, "вторая");
    EXPECT_FALSE(s.take_title(title));
}

TEST(ChildScreen, DecLineDrawingArrivesAsUnicodeBoxCharacters) {
    Screen s;
    s.feed("\x1b(0lqkx\x1b(B");
    EXPECT_EQ(s.at(0, 0), 0x250Cu);
    EXPECT_EQ(s.at(0, 1), 0x2500u);
    EXPECT_EQ(s.at(0, 2), 0x2510u);
    EXPECT_EQ(s.at(0, 3), 0x2502u);
}

TEST(ChildScreen, TheShellComesBackAfterAFullScreenProgram) {
    Screen s;
    s.feed("$ vim");
    s.feed("\x1b[?1049h\x1b[H\x1b[2Jeditor");
    EXPECT_EQ(s.row_text(0, 6), "editor");
    s.feed("\x1b[?1049l");
    EXPECT_EQ(s.row_text(0, 5), "$ vim");
}

TEST(ChildScreen, RepliesToTheProgramsQueriesGoBackAsInput) {
    Screen s;
    s.feed("\x1b[3;7H\x1b[6n");
    EXPECT_EQ(s.take_input(), "\x1b[3;7R");
    EXPECT_FALSE(s.has_input());
    s.feed("\x1b[c");
    EXPECT_EQ(s.take_input().rfind("\x1b[?", 0), 0u);
}

TEST(ChildScreen, KeysAreEncodedForTheProgramsCursorKeyMode) {
    Screen s;
    s.send_key(VTERM_KEY_UP, VTERM_MOD_NONE);
    EXPECT_EQ(s.take_input(), "\x1b[A");
    s.feed("\x1b[?1h"); // application cursor keys, as vim and less set them
    s.send_key(VTERM_KEY_UP, VTERM_MOD_NONE);
    EXPECT_EQ(s.take_input(), "\x1bOA");
    s.feed("\x1b[?1l");
    s.send_key(VTERM_KEY_LEFT, VTERM_MOD_NONE);
    EXPECT_EQ(s.take_input(), "\x1b[D");
}

TEST(ChildScreen, DamageCoversWhatChangedAndIsTakenOnce) {
    Screen s;
    s.take_damage();
    s.feed("\x1b[5;10Hx");
    ScreenRect r = s.take_damage();
    EXPECT_EQ(r.top, 4);
    EXPECT_EQ(r.bottom, 5);
    EXPECT_EQ(r.left, 9);
    EXPECT_EQ(r.right, 10);
    EXPECT_TRUE(s.take_damage().empty());
}

TEST(ChildScreen, ScrollingDamagesTheScrolledRows) {
    Screen s;
    s.feed("\x1b[25;1Hbottom");
    s.take_damage();
    s.feed("\r\nnext");
    ScreenRect r = s.take_damage();
    EXPECT_EQ(r.top, 0);
    EXPECT_EQ(r.bottom, 25);
    EXPECT_EQ(s.row_text(23, 6), "bottom");
    EXPECT_EQ(s.row_text(24, 4), "next");
}

TEST(ChildScreen, CursorVisibilityAndBell) {
    Screen s;
    EXPECT_TRUE(s.cursor().visible);
    s.feed("\x1b[?25l");
    EXPECT_FALSE(s.cursor().visible);
    s.feed("\x1b[?25h\a\a");
    EXPECT_TRUE(s.cursor().visible);
    EXPECT_EQ(s.take_bells(), 2);
    EXPECT_EQ(s.take_bells(), 0);
}

TEST(ChildScreen, LinesScrollOffTheNormalScreenOnlyAndNotWhenTheTerminalShrinks) {
    Screen s;
    std::vector<std::string> off;
    s.on_scrolled_off([&](const VTermScreenCell* cells, int columns) {
        std::string t;
        for (int i = 0; i < columns && cells[i].chars[0]; ++i)
            t += char(cells[i].chars[0]);
        off.push_back(t);
    });
    for (int i = 1; i <= 27; ++i)
        s.feed(std::to_string(i) + "\r\n");
    EXPECT_EQ(off, (std::vector<std::string>{"1", "2", "3"}));
    s.feed("\x1b[?1049h");
    for (int i = 0; i < 40; ++i)
        s.feed("vim\r\n");
    s.feed("\x1b[?1049l");
    EXPECT_EQ(off.size(), 3u) << "the alternate screen scrolls nothing off";
    s.resize(20, 80); // the cursor's row kept on the screen: not the program's doing
    EXPECT_EQ(off.size(), 3u);
    EXPECT_EQ(s.rows(), 20);
    EXPECT_EQ(s.cursor().row, 19);
    EXPECT_EQ(s.row_text(18, 2), "27");
    ScreenRect all = s.take_damage();
    EXPECT_EQ(all.bottom, 20);
    EXPECT_EQ(all.right, 80);
}

} // namespace
} // namespace terminal
