/*
 * Plays what ScreenRenderer writes into a second emulator, which stands for the user's terminal,
 * and checks that it ends up showing the frame that was drawn. Where the point is how little is
 * sent, the bytes themselves are compared instead. The renderer remembers what it drew last, so
 * those tests draw once to set a baseline and judge only the output of the next call. The last
 * test adds scrollback: lines leaving a program's screen are handed to the renderer between
 * frames, and must leave the top of the terminal in the same order.
 */
#include "apps/terminal/screen_renderer.h"

#include "apps/terminal/cell_convert.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace terminal {
namespace {

constexpr int kRows = 25, kColumns = 80;

// A user's terminal of exactly 80x25 that the renderer's output is played into.
struct UsersTerminal {
    ChildScreen screen{25, 80};
    void play(const std::string& bytes) { screen.feed(bytes.data(), bytes.size()); }

    // The terminal's cell in the renderer's terms, to compare with the frame.
    FrameCell at(int row, int column) const {
        VTermScreenCell c;
        screen.cell(row, column, c);
        return frame_cell_of(c);
    }
};

void expect_shows(const UsersTerminal& t, const Frame& f) {
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kColumns; ++c)
            ASSERT_EQ(t.at(r, c), f.at(r, c)) << "row " << r << " column " << c;
    CursorState cur = t.screen.cursor();
    EXPECT_EQ(cur.visible, f.cursor.visible);
    // A hidden cursor may stand anywhere: the renderer need not move it, so its position counts
    // only while it is visible.
    if (f.cursor.visible) {
        EXPECT_EQ(cur.row, f.cursor.row);
        EXPECT_EQ(cur.column, f.cursor.column);
    }
}

// The width is left at its default, that of a single cell; a caller making a wide character sets
// the widths of both halves itself.
FrameCell text_cell(uint32_t c, CellStyle style = {}) {
    FrameCell f;
    f.chars[0] = c;
    f.style = style;
    return f;
}

TEST(ScreenRenderer, TheFirstFrameClearsAndDrawsEverything) {
    Frame f;
    f.at(0, 0) = text_cell('Z');
    f.at(24, 79) = text_cell(0x2550, {colour::indexed(0), colour::indexed(6), 0});
    f.cursor = {3, 4, true};
    ScreenRenderer r;
    UsersTerminal t;
    // Old text on the terminal makes sure the first frame really clears it: any letter left over
    // would differ from the frame's blank cell.
    t.play("garbage that was on the terminal");
    t.play(r.draw(f));
    expect_shows(t, f);
}

TEST(ScreenRenderer, AnUnchangedFrameSendsNothing) {
    Frame f;
    f.at(5, 5) = text_cell('x');
    ScreenRenderer r;
    r.draw(f);
    EXPECT_EQ(r.draw(f), "");
}

TEST(ScreenRenderer, OnlyTheChangedCellIsSent) {
    Frame f;
    f.cursor = {0, 0, true};
    ScreenRenderer r;
    r.draw(f);
    f.at(10, 20) = text_cell('Q', {colour::indexed(1), colour::kDefault, mark::kBold});
    std::string out = r.draw(f);
    // The cursor is hidden, moved, and at the end put back and shown. Sequences count from 1 and
    // the frame from 0, so cell (10, 20) is 11;21. The style 0;1;31 is reset, bold, and 30 + 1 for
    // colour 1.
    EXPECT_EQ(out, "\x1b[?25l\x1b[11;21H\x1b[0;1;31mQ\x1b[1;1H\x1b[?25h");
}

TEST(ScreenRenderer, ACursorMoveAloneSendsOnlyTheMove) {
    Frame f;
    f.cursor = {0, 0, true};
    ScreenRenderer r;
    r.draw(f);
    f.cursor = {2, 7, true};
    EXPECT_EQ(r.draw(f), "\x1b[3;8H");
    f.cursor.visible = false;
    EXPECT_EQ(r.draw(f), "\x1b[?25l");
}

TEST(ScreenRenderer, StylesAsSgr) {
    // Each string starts with 0, so the result does not depend on the style before it. Marks come
    // before colours. Colours 0 to 7 are added to 30 or 40, and 8 to 15, less 8, to 90 or 100:
    // foreground 9 is 91, background 14 is 106. Colour 208 needs the longer 38;5;208.
    const struct {
        CellStyle style;
        const char* sgr;
    } cases[] = {
        {{}, "\x1b[0m"},
        {{colour::indexed(7), colour::indexed(0), 0}, "\x1b[0;37;40m"},
        {{colour::indexed(9), colour::indexed(14), 0}, "\x1b[0;91;106m"},
        {{colour::indexed(208), colour::kDefault, mark::kUnderline}, "\x1b[0;4;38;5;208m"},
        {{colour::rgb(1, 2, 3), colour::rgb(250, 0, 9), mark::kReverse | mark::kItalic},
         "\x1b[0;3;7;38;2;1;2;3;48;2;250;0;9m"},
        {{colour::kDefault, colour::kDefault, mark::kBlink | mark::kStrike}, "\x1b[0;5;9m"},
        {{colour::kDefault, colour::kDefault, mark::kFaint | mark::kConceal}, "\x1b[0;2;8m"},
        {{colour::kDefault, colour::kDefault, mark::kDoubleUnderline}, "\x1b[0;4:2m"},
        {{colour::kDefault, colour::kDefault, mark::kCurlyUnderline}, "\x1b[0;4:3m"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(sgr_of(c.style), c.sgr);
}

// Random frames of characters, styles, wide characters and cursors drawn one after another: the
// terminal must always show exactly the last frame.
TEST(ScreenRenderer, AnySequenceOfFramesEndsAsTheLastFrame) {
    std::mt19937 random(12345);
    const uint32_t chars[] = {'a', 'Z', ' ', 0x0416, 0x2550, 0x2191, 0x20AC, 0x6F22};
    const CellStyle styles[] = {
        {},
        {colour::indexed(0), colour::indexed(6), 0},
        {colour::indexed(11), colour::indexed(4), mark::kBold},
        {colour::indexed(200), colour::rgb(9, 9, 9), mark::kUnderline},
    };
    // One frame is edited round after round and never cleared, so cells drawn long ago must still
    // be right on the terminal.
    Frame f;
    ScreenRenderer r;
    UsersTerminal t;
    for (int round = 0; round < 60; ++round) {
        // Every seventh round, from round 0 on, makes 400 edits, the others 1 to 12, so both large
        // redraws and small updates are tried.
        int edits = round % 7 == 0 ? 400 : 1 + int(random() % 12);
        for (int e = 0; e < edits; ++e) {
            int row = int(random() % kRows), column = int(random() % kColumns);
            uint32_t c = chars[random() % std::size(chars)];
            CellStyle s = styles[random() % std::size(styles)];
            // 0x6F22 takes two columns, so in the last column, where its right half has no room, a
            // plain 'w' is drawn instead.
            bool wide = c == 0x6F22 && column + 1 < kColumns;
            if (!wide && c == 0x6F22) c = 'w';
            // Keep the frame well formed: no half of a wide character left alone.
            for (int k = column - 1; k <= column + (wide ? 2 : 1); ++k) {
                // Suppose a wide character lies on columns 4 and 5. Writing at 5 blanks its left
                // half at 4, and writing at 4 blanks its right half at 5. A new wide character
                // also covers column + 1, so the loop then looks as far as column + 2.
                if (k < 0 || k >= kColumns) continue;
                FrameCell& n = f.at(row, k);
                if ((k < column && n.width == 2) || (k > column && n.width == 0))
                    n = text_cell(' ');
            }
            f.at(row, column) = text_cell(c, s);
            if (wide) {
                f.at(row, column).width = 2;
                FrameCell cont = text_cell(kWideContinuation);
                cont.width = 0;
                f.at(row, column + 1) = cont;
            }
        }
        f.cursor = {int(random() % kRows), int(random() % kColumns), random() % 4 != 0};
        t.play(r.draw(f));
        expect_shows(t, f);
        // The ASSERT in expect_shows returns only from that function. Later rounds build on this
        // one and would just repeat the failure.
        if (HasFatalFailure()) return;
    }
}

TEST(ScreenRenderer, InvalidateDrawsEverythingAgain) {
    Frame f;
    f.at(1, 1) = text_cell('k');
    ScreenRenderer r;
    r.draw(f);
    r.invalidate();
    // This terminal never saw the first draw, so the second must hold the whole frame by itself
    // and not rely on anything sent before.
    UsersTerminal t;
    t.play(r.draw(f));
    expect_shows(t, f);
}

// A line of the emulator's cells as text with its look, to compare lines between two emulators.
std::string line_of(const VTermScreenCell* cells, int n) {
    std::string t;
    for (int i = 0; i < n; ++i) {
        FrameCell f = frame_cell_of(cells[i]);
        // Code points and style go in as numbers, so a difference in colour or marks alone still
        // makes two lines unequal. Two code points are enough for a letter with one accent.
        t += std::to_string(f.chars[0]) + "/" + std::to_string(f.chars[1]) + "/" +
             std::to_string(f.style.marks) + "/" + std::to_string(f.style.foreground) + "/" +
             std::to_string(f.style.background) + " ";
    }
    return t;
}

// The renderer fed as zant feeds it: the lines that scroll off a program's screen, and now and
// then a frame of it. The user's terminal (a second emulator) must end with the same lines in its
// scrollback, in order, and the program's screen on its own.
TEST(ScreenRenderer, LinesScrolledOffTheProgramsScreenScrollOffTheTerminalsInOrder) {
    const int rows = 6, columns = 20;
    ChildScreen program(rows, columns), terminal(rows, columns);
    ScreenRenderer r;
    std::vector<std::string> expected, got;
    // Runs inside program.feed, so the renderer has each line before the next frame is drawn. The
    // same cells go into `expected`, which fixes the order the terminal must reproduce.
    program.on_scrolled_off([&](const VTermScreenCell* cells, int n) {
        expected.push_back(line_of(cells, n));
        r.scrolled_off(cells, n);
    });
    terminal.on_scrolled_off(
        [&](const VTermScreenCell* cells, int n) { got.push_back(line_of(cells, n)); });
    auto frame_of = [&] {
        Frame f(rows, columns);
        VTermScreenCell c;
        for (int row = 0; row < rows; ++row)
            for (int column = 0; column < columns; ++column) {
                program.cell(row, column, c);
                f.at(row, column) = frame_cell_of(c);
            }
        f.cursor = program.cursor();
        return f;
    };
    auto play = [&](const std::string& bytes) { terminal.feed(bytes.data(), bytes.size()); };
    // The terminal must be taken over before any line or frame is sent. Lines that this pushes off
    // are not the program's, hence the clear below.
    play(r.take_over(rows, columns));
    got.clear(); // what the terminal held before
    std::mt19937 random(7);
    for (int step = 0; step < 300; ++step) {
        // Now and then more lines than the renderer encodes at once.
        int lines =
            int(random() % 9) + (step % 60 == 0 ? 2 * int(LineEncoder::kBatchCells) / columns : 0);
        // Usually 0 to 8 lines. At steps 0, 60, 120, 180 and 240 so many are added that their rows
        // of 20 cells come to about two batches of the encoder.
        for (int i = lines; i > 0; --i) {
            // ASCII, Cyrillic, a combining accent, a wide character.
            const char* kWords[] = {"line ", "строка ", "e\u0301 ", "\u4e00 "};
            std::string text =
                kWords[random() % 4] + std::to_string(step) + "." + std::to_string(i);
            if (random() % 3 == 0) text = "\x1b[1;4" + std::to_string(random() % 8) + "m" + text;
            // With up to 19 more letters a text can pass 20 columns and wrap, so that one line fed
            // becomes two rows scrolled off.
            if (random() % 4 == 0) text += std::string(size_t(random() % 20), 'x');
            if (random() % 5 == 0) text += "\x1b[44m\x1b[K"; // erased in a colour
            // The style is reset before the line end, so the row that scrolls in is not filled
            // with this line's colour.
            text += "\x1b[0m\r\n";
            program.feed(text.data(), text.size());
        }
        // A frame follows only about one step in three, so lines from several steps often wait in
        // the renderer together.
        if (random() % 3 == 0) play(r.draw(frame_of()));
    }
    // The last step may not have drawn, so this sends the lines still waiting and the final
    // screen.
    play(r.draw(frame_of()));
    // Guards against a test that passes because hardly anything scrolled: about 4 lines a step
    // already make some 1200 in 300 steps.
    ASSERT_GT(expected.size(), 500u);
    ASSERT_EQ(got.size(), expected.size());
    for (size_t i = 0; i < got.size(); ++i)
        ASSERT_EQ(got[i], expected[i]) << "line " << i;
    VTermScreenCell a, b;
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < columns; ++column) {
            program.cell(row, column, a);
            terminal.cell(row, column, b);
            ASSERT_EQ(frame_cell_of(a), frame_cell_of(b)) << row << "," << column;
        }
}

} // namespace
} // namespace terminal
