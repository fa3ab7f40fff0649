#include "apps/terminal/child_screen.h"
#include "cell_look.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace terminal {
namespace {

// Its feed() takes a string and hides the one of the base class that takes a pointer and a length,
// which is why the base is named in the call.
struct Screen : ChildScreen {
    Screen() : ChildScreen(25, 80) {}
    void feed(const std::string& s) { ChildScreen::feed(s.data(), s.size()); }
    uint32_t at(int row, int column) const {
        VTermScreenCell c;
        cell(row, column, c);
        return c.chars[0];
    }
    // Each code point is cut to one char, so this reads ASCII text only. An empty cell holds 0 and
    // is shown as a space.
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
    // ESC (0 selects the line drawing set, in which l, q, k and x stand for a corner, a horizontal
    // line, a corner and a vertical line; ESC (B goes back to ASCII.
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
    // ESC [6n asks where the cursor is. The answer counts from one, as the move to row 3, column 7
    // does.
    s.feed("\x1b[3;7H\x1b[6n");
    EXPECT_EQ(s.take_input(), "\x1b[3;7R");
    EXPECT_FALSE(s.has_input());
    s.feed("\x1b[c");
    // Only the start of the reply to the device query is compared; rfind with position 0 tests for
    // a prefix.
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

// The rows changed, marked in the record given: to be copied and drawn, each forgotten once done.
TEST(ChildScreen, TheRowsWrittenAreMarkedUntilCopiedAndDrawn) {
    Screen s;
    ScreenChanges changes;
    s.report_changes_to(&changes);
    s.feed("\x1b[5;10Hx");
    EXPECT_EQ(changes.uncopied_rows().top, 4);
    EXPECT_EQ(changes.uncopied_rows().bottom, 5);
    EXPECT_EQ(changes.undrawn_rows().top, 4);
    EXPECT_EQ(changes.undrawn_rows().bottom, 5);
    EXPECT_TRUE(changes.undrawn(4));
    EXPECT_FALSE(changes.undrawn(3));
    changes.copied();
    EXPECT_TRUE(changes.uncopied_rows().empty());
    EXPECT_FALSE(changes.uncopied(4));
    EXPECT_TRUE(changes.undrawn(4)) << "copied, not drawn yet";
    changes.drawn();
    EXPECT_FALSE(changes.picture_changed());
    s.report_changes_to(nullptr);
    s.feed("y");
    EXPECT_FALSE(changes.picture_changed()) << "no longer reported";
}

TEST(ChildScreen, ScrollingMarksTheScrolledRows) {
    Screen s;
    s.feed("\x1b[25;1Hbottom");
    ScreenChanges changes;
    s.report_changes_to(&changes);
    s.feed("\r\nnext");
    EXPECT_EQ(changes.undrawn_rows().top, 0);
    EXPECT_EQ(changes.undrawn_rows().bottom, 25);
    for (int row = 0; row < 25; ++row)
        EXPECT_TRUE(changes.uncopied(row) && changes.undrawn(row)) << row;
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

// A long run of plain lines fed at once gives the same lines scrolled off, the same screen and
// the same cursor as the same lines fed one by one (too few at a time for any to be skipped),
// whatever came before: a style, a scroll region, the alternate screen, another character set, a
// sequence or a letter cut short, a line begun, a screen not yet full.
TEST(ChildScreen, ARunOfPlainLinesEndsAsWhenFedLineByLine) {
    const struct {
        const char* name;
        std::string before;
        bool taken = true; // most of the run is taken in without emulating it
    } kCases[] = {
        {"a full screen", std::string(30, '\n')},
        {"a style", std::string(30, '\n') + "\x1b[1;4;31;48;5;200m"},
        {"a colour erased", "\x1b[44m\x1b[2J\x1b[25;1H"},
        {"a scroll region", "\x1b[5;20r\x1b[20;1H", false},
        {"the alternate screen", "\x1b[?1049h\x1b[25;1H", false},
        {"DEC line drawing", std::string(30, '\n') + "\x1b(0", false},
        {"a shift out", std::string(30, '\n') + "\x0e", false},
        {"a set of 96 designated", std::string(30, '\n') + "\x1b-A", false},
        {"a locking shift into GR", std::string(30, '\n') + "\x1b}", false},
        {"a sequence cut short", std::string(30, '\n') + "\x1b[3"},
        {"a letter cut short", std::string(30, '\n') + "\xd0"}, // held by the filter until whole
        {"a line begun", std::string(30, '\n') + "begun "},
        {"a screen not full", "\x1b[2J\x1b[H", false},
        {"insert mode", std::string(30, '\n') + "\x1b[4h"},
        {"double-width lines", std::string(30, '\n') + "\x1b#6wide\r\n\x1b#3tall\r\n\x1b#4tall\r\n",
         false}, // libvterm keeps the foot row double-width as the screen scrolls
        {"a vttest screen", "\x1b#8\x1b[9;10H\x1b[1J\x1b[18;60H\x1b[0J\x1b[1K\x1b[25;1H"},
        {"a reversed screen", std::string(30, '\n') + "\x1b[?5h", false},
        {"protected cells", std::string(30, '\n') + "\x1b[1\"qguarded\x1b[0\"q\r\n"},
    };
    std::string run = "the first line's end\r\n";
    for (int i = 0; i < 200; ++i) {
        run += i % 7 == 0 ? ""
               : i % 3    ? "строка " + std::to_string(i)
                          : "line " + std::to_string(i);
        if (i % 11 == 0) run += "   ";                // spaces at the end
        if (i == 50) run += std::string(79 - 9, 'x'); // as wide as a line may be
        run += "\r\n";
    }
    ASSERT_EQ(plain_lines_length(run.data(), run.size(), 80), run.size());
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        Screen at_once, by_line;
        std::vector<std::string> off_at_once, off_by_line;
        auto collect = [](std::vector<std::string>& off) {
            return [&off](const VTermScreenCell* cells, int columns) {
                std::string line;
                for (int i = 0; i < columns; ++i)
                    line += look_of(cells[i]);
                off.push_back(line);
            };
        };
        at_once.on_scrolled_off(collect(off_at_once));
        by_line.on_scrolled_off(collect(off_by_line));
        at_once.feed(c.before);
        by_line.feed(c.before);
        long long before = at_once.plain_lines_taken();
        at_once.feed(run);
        // All but the first line, the two checked ones and the 24 left on the screen, or none.
        EXPECT_EQ(at_once.plain_lines_taken() - before, c.taken ? 201 - 3 - 24 : 0);
        for (size_t from = 0, to; from < run.size(); from = to) {
            to = run.find('\n', from) + 1;
            by_line.feed(run.substr(from, to - from));
        }
        ASSERT_EQ(off_at_once.size(), off_by_line.size());
        for (size_t i = 0; i < off_by_line.size(); ++i)
            ASSERT_EQ(off_at_once[i], off_by_line[i]) << "line " << i;
        for (int row = 0; row < 25; ++row)
            for (int column = 0; column < 80; ++column) {
                VTermScreenCell a, b;
                at_once.cell(row, column, a);
                by_line.cell(row, column, b);
                ASSERT_EQ(look_of(a), look_of(b)) << row << "," << column;
            }
        EXPECT_EQ(at_once.cursor().row, by_line.cursor().row);
        EXPECT_EQ(at_once.cursor().column, by_line.cursor().column);
        // What follows the run is taken alike.
        at_once.feed("\x1b[Dnext");
        by_line.feed("\x1b[Dnext");
        EXPECT_EQ(at_once.row_text(24, 10), by_line.row_text(24, 10));
    }
}

TEST(ChildScreen, PlainLinesAreWholeLinesOfOneColumnCharactersShorterThanTheScreen) {
    // The length is in bytes and stops after the last whole line before the first one that does
    // not fit. Three Cyrillic letters of two bytes and a line end give 3 * 2 + 2 = 8; a first line
    // that does not fit gives 0.
    const struct {
        std::string bytes;
        size_t length;
    } kCases[] = {
        {"abc\r\ndef\r\n", 10},
        {"abc\r\ndef", 5},                   // a line not yet ended
        {"abc\ndef\r\n", 0},                 // a line end without CR
        {"абв\r\nгд\x1b[1mе\r\n", 8},        // a sequence
        {"ab\tc\r\n", 0},                    // a tab
        {"\xe2\x82\xac\r\n", 0},             // a letter of three bytes
        {"\xd2\x83\r\n", 0},                 // a combining Cyrillic mark
        {"\xd0\r\n", 0},                     // a letter cut short
        {std::string(79, 'x') + "\r\n", 81}, // as wide as a line may be
        {std::string(80, 'x') + "\r\n", 0},  // as wide as the screen
        {"\r\n\r\n", 4},
    };
    for (const auto& c : kCases)
        EXPECT_EQ(plain_lines_length(c.bytes.data(), c.bytes.size(), 80), c.length) << c.bytes;
}

TEST(ChildScreen, LinesScrollOffTheNormalScreenOnlyAndNotWhenTheTerminalShrinks) {
    Screen s;
    ScreenChanges changes;
    s.report_changes_to(&changes);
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
    EXPECT_EQ(changes.undrawn_rows().top, 0);
    EXPECT_EQ(changes.undrawn_rows().bottom, 20) << "every row, of the screen it now has";
    EXPECT_EQ(changes.uncopied_rows().bottom, 20);
}

// What once crashed libvterm (an argument array overrun, a negative width in insert mode) or hung
// it (a repeat of a mark that takes no column): the screen takes each and shows what follows.
TEST(ChildScreen, OutputThatCrashedOrHungTheEmulatorIsTakenIn) {
    const std::string sixteen_with_reset = "\x1b[0;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1mX";
    std::string seventeen = "\x1b[";
    for (int i = 0; i < 17; ++i)
        seventeen += "1;";
    seventeen += "mX";
    std::string cup40 = "\x1b[";
    for (int i = 0; i < 40; ++i)
        cup40 += "1;";
    cup40 += "HX";
    for (const std::string& bytes :
         {sixteen_with_reset, seventeen, cup40, std::string("\x1b[;;;;;;4:;3::::;;;mX"),
          std::string("\x1b[4h\xc2\x9d"
                      "4\x1b[4lX"),
          std::string("\xcc\x81\x1b[bX"), std::string("\x1b[bX"),
          std::string("\x1b[99999999999999999999@X")}) {
        Screen s;
        s.feed(bytes);
        CursorState c = s.cursor();
        ASSERT_GE(c.column, 1) << testing::PrintToString(bytes);
        EXPECT_EQ(s.at(c.row, c.column - 1), uint32_t('X')) << testing::PrintToString(bytes);
    }
    Screen s;
    s.feed(sixteen_with_reset);
    VTermScreenCell x;
    s.cell(0, 0, x);
    EXPECT_TRUE(x.attrs.bold);
}

// A full screen, a double-width line or a cursor saved low, then a much smaller screen: libvterm
// left the cursor above the screen or wrote outside it.
TEST(ChildScreen, AfterAnyResizeTheCursorStaysOnTheScreen) {
    for (const std::string& before : {std::string("\x1b#8"), std::string("\x1b#3\x1b#6"),
                                      std::string("\x1b[20;70H\x1b"
                                                  "7\x1b[5;50r")}) {
        for (auto [rows, columns] :
             {std::pair{1, 1}, std::pair{3, 2}, std::pair{24, 80}, std::pair{100, 300}}) {
            Screen s;
            s.feed(before);
            s.resize(rows, columns);
            CursorState after = s.cursor();
            EXPECT_TRUE(after.row >= 0 && after.row < s.rows() && after.column >= 0 &&
                        after.column < s.columns())
                << testing::PrintToString(before) << " at " << rows << "x" << columns << ": "
                << after.row << "," << after.column;
            for (const char* restore : {"\x1b"
                                        "8",
                                        "\x1b[u", "\x1b[?1048l"}) {
                s.feed(std::string(restore) + "\xe4\xb8\xad");
                CursorState c = s.cursor();
                EXPECT_TRUE(c.row >= 0 && c.row < s.rows() && c.column >= 0 &&
                            c.column < s.columns())
                    << testing::PrintToString(before) << " at " << rows << "x" << columns
                    << " after " << testing::PrintToString(restore) << ": " << c.row << ","
                    << c.column;
            }
        }
    }
    Screen s;
    s.feed("\x1bP$qz\x1b\\x");
    EXPECT_EQ(s.at(0, 0), uint32_t('x'));
}

TEST(ChildScreen, TextAndTitlesWrittenInPiecesArriveWhole) {
    Screen s;
    const std::string text = "\xd0\x94\xd0\xb0 \xe4\xb8\xad";
    for (char c : text)
        s.feed(std::string(1, c));
    EXPECT_EQ(s.at(0, 0), 0x414u);
    EXPECT_EQ(s.at(0, 1), 0x430u);
    EXPECT_EQ(s.at(0, 3), 0x4E2Du);
    const std::string title = "\x1b]2;" + std::string(200, 't') + " заголовок\x1b\\";
    for (size_t at = 0; at < title.size(); at += 7)
        s.feed(title.substr(at, 7));
    std::string got;
    ASSERT_TRUE(s.take_title(got));
    EXPECT_EQ(got, std::string(200, 't') + " заголовок");
    s.feed("a\x1b_Gf=100,a=T;AAAA\x1b\\b\x1b^pm\x1b\\c");
    EXPECT_EQ(s.at(0, 0), 0x414u);
    EXPECT_EQ(s.at(0, 5), uint32_t('a'));
    EXPECT_EQ(s.at(0, 6), uint32_t('b'));
    EXPECT_EQ(s.at(0, 7), uint32_t('c'));
}

TEST(ChildScreen, ColumnModeClearsTheScreenAndACursorRestoreKeepsLineDrawing) {
    Screen s;
    s.feed("stale\r\nrows\x1b[?3h");
    EXPECT_EQ(s.row_text(0, 5), "     ");
    EXPECT_EQ(s.row_text(1, 4), "    ");
    EXPECT_EQ(s.cursor().row, 0);
    EXPECT_EQ(s.cursor().column, 0);
    s.feed("\x1b(0\x1b"
           "7\x1b(B\x1b[5;5H\x1b"
           "8q\x1b[s\x1b(B\x1b[3;3H\x1b[uq");
    EXPECT_EQ(s.at(0, 0), 0x2500u);
    EXPECT_EQ(s.at(0, 1), 0x2500u) << "CSI s and CSI u save and restore the cursor";
}

} // namespace
} // namespace terminal
