#include "apps/terminal/screen_mirror.h"

#include "apps/terminal/screen_renderer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace terminal {
namespace {

void poke(uint8_t* video, int row, int column, uint8_t ch, uint8_t attr) {
    video[(row * kPcColumns + column) * 2] = ch;
    video[(row * kPcColumns + column) * 2 + 1] = attr;
}

struct Mirrored {
    ChildScreen screen{25, 80};
    ScreenMirror mirror{screen};
    uint8_t video[kVideoBytes]{};
    Frame frame;

    Mirrored() { mirror.place({0, 0, 25}, video); }
    void show(const std::string& output) {
        screen.feed(output.data(), output.size());
        mirror.copy(video);
        compose();
    }
    void poke(int row, int column, uint8_t ch, uint8_t attr) {
        terminal::poke(video, row, column, ch, attr);
        compose();
    }
    void compose() {
        mirror.look(video, screen.cursor());
        mirror.compose_rows(0, frame);
    }
};

TEST(ScreenMirror, CopiesCellsIntoVideoMemory) {
    Mirrored m;
    m.show("\x1b[2;3H\x1b[31mOK\xE2\x95\x90");
    const uint8_t* cell = m.video + (1 * 80 + 2) * 2;
    EXPECT_EQ(cell[0], 'O');
    EXPECT_EQ(cell[1], 0x04);
    EXPECT_EQ(cell[2], 'K');
    EXPECT_EQ(cell[4], 0xCD);
    EXPECT_EQ(m.video[0], ' ');
    EXPECT_EQ(m.video[1], 0x07);
}

TEST(ScreenMirror, UntouchedCellsShowAsTheProgramDrewThem) {
    Mirrored m;
    m.show("\x1b[4m\xE2\x82\xAC"); // underlined euro sign: neither exists on the PC
    EXPECT_EQ(m.video[0], '?');
    EXPECT_EQ(m.frame.at(0, 0).chars[0], 0x20ACu);
    EXPECT_EQ(m.frame.at(0, 0).style.marks, mark::kUnderline);
    EXPECT_EQ(m.frame.cursor.column, 1);
}

TEST(ScreenMirror, CellsThePcChangedShowAsThePcHasThem) {
    Mirrored m;
    m.show("\x1b[4m\xE2\x82\xAC");
    m.poke(0, 0, 0xC9, 0x30); // a window frame drawn over it
    EXPECT_EQ(m.frame.at(0, 0).chars[0], 0x2554u);
    EXPECT_EQ(m.frame.at(0, 0).style.background, colour::indexed(6));
    m.poke(0, 0, '?', 0x07); // and the saved cell put back
    EXPECT_EQ(m.frame.at(0, 0).chars[0], 0x20ACu);
}

TEST(ScreenMirror, AWideCharacterHalfCoveredShowsNeitherHalfAsTheProgramsOwn) {
    for (int covered : {0, 1}) {
        Mirrored m;
        m.show("\x1b[31m\xE6\xBC\xA2");
        EXPECT_EQ(m.video[0], '?');
        EXPECT_EQ(m.video[1], 0x04);
        EXPECT_EQ(m.video[2], ' ');
        EXPECT_EQ(m.video[3], 0x04);
        EXPECT_EQ(m.frame.at(0, 0).width, 2);
        EXPECT_EQ(m.frame.at(0, 1).width, 0);
        m.poke(0, covered, 0xB3, 0x30);
        EXPECT_EQ(m.frame.at(0, 0).width, 1) << covered;
        EXPECT_EQ(m.frame.at(0, 1).width, 1) << covered;
        EXPECT_EQ(m.frame.at(0, covered).chars[0], 0x2502u);
    }
}

// A program's screen of 30x120 with the PC's screen of 25 rows at row 10, column 40: the program's
// cells there are the PC's, the PC's rows past the program's last are blank, and what the PC
// changes shows only where its screen lies.
TEST(ScreenMirror, ThePcsScreenIsAWindowOntoTheProgramsScreen) {
    ChildScreen screen(30, 120);
    ScreenMirror mirror(screen);
    uint8_t video[kVideoBytes]{};
    std::string text = "\x1b[11;41Hcorner\x1b[1;1Htop left\x1b[30;115Hend";
    screen.feed(text.data(), text.size());
    mirror.place({10, 40, 25}, video);
    EXPECT_EQ(video[0], 'c');
    EXPECT_EQ(video[2 * 5], 'r');
    EXPECT_EQ(video[2 * (19 * 80 + 74)], 'e') << "the program's last row, column 114 + 1";
    EXPECT_EQ(video[2 * (20 * 80)], ' ') << "no row of the program";
    EXPECT_EQ(video[2 * (20 * 80) + 1], 0x07);

    Frame frame(30, 120);
    poke(video, 0, 0, 0xC9, 0x30);
    mirror.look(video, screen.cursor());
    mirror.compose_rows(0, frame);
    EXPECT_EQ(frame.at(10, 40).chars[0], 0x2554u) << "the PC's cell";
    EXPECT_EQ(frame.at(10, 41).chars[0], uint32_t('o')) << "the program's own";
    EXPECT_EQ(frame.at(0, 0).chars[0], uint32_t('t')) << "outside the PC's screen";

    // Later output copied into the PC's screen where it lies there, and nowhere else.
    mirror.drawn();
    std::string more = "\x1b[12;42HX\x1b[2;1HY";
    screen.feed(more.data(), more.size());
    uint8_t before[kVideoBytes];
    std::copy(video, video + kVideoBytes, before);
    mirror.copy(video);
    EXPECT_EQ(video[2 * (1 * 80 + 1)], 'X');
    before[2 * (1 * 80 + 1)] = 'X';
    EXPECT_TRUE(std::equal(video, video + kVideoBytes, before)) << "that cell alone";
    EXPECT_TRUE(mirror.changes().uncopied_rows().empty());
    mirror.look(video, screen.cursor());
    EXPECT_TRUE(mirror.row_changed(1)) << "to be drawn, outside the PC's screen too";
    EXPECT_TRUE(mirror.row_changed(11));
    EXPECT_FALSE(mirror.row_changed(10));
    mirror.compose_rows(0, frame);
    EXPECT_EQ(frame.at(1, 0).chars[0], uint32_t('Y'));
}

TEST(ScreenMirror, ComposesTheRowsOfAPopUpAlone) {
    ChildScreen screen(30, 120);
    ScreenMirror mirror(screen);
    uint8_t video[kVideoBytes]{};
    // A wide character across the PC screen's left edge, on its second row.
    std::string text = "\x1b[11;1Hleft\x1b[11;41Hcorner\x1b[12;40H\xE5\xAE\xB6";
    screen.feed(text.data(), text.size());
    mirror.place({10, 40, 25}, video);
    poke(video, 0, 0, 0xC9, 0x30);
    poke(video, 1, 0, 'Z', 0x07);
    mirror.look(video, screen.cursor());

    Frame whole(30, 120);
    mirror.compose_rows(0, whole);
    Frame rows(15, 120);
    mirror.compose_rows(10, rows);
    EXPECT_EQ(rows.at(0, 40).chars[0], 0x2554u) << "the PC's cell";
    EXPECT_EQ(rows.at(0, 41).chars[0], uint32_t('o')) << "the program's own";
    EXPECT_EQ(rows.at(0, 0).chars[0], uint32_t('l')) << "left of the PC's screen";
    for (int r = 0; r < 15; ++r)
        for (int c = 0; c < 120; ++c)
            ASSERT_EQ(rows.at(r, c), whole.at(10 + r, c)) << "row " << 10 + r << ", column " << c;
    EXPECT_EQ(whole.at(11, 39).width, 1) << "the wide character's left half, alone";
    EXPECT_EQ(whole.at(11, 40).chars[0], uint32_t('Z'));
}

// The one state drawn as zant draws it, on a user's terminal (a second emulator that plays what
// the renderer writes): the program's screen of 30x100, the PC's screen of 25 rows at row 5,
// column 10. Only what the record says changed is drawn.
struct Drawn {
    static constexpr int kTop = 5, kLeft = 10;
    ChildScreen program{30, 100};
    ScreenMirror mirror{program};
    uint8_t video[kVideoBytes]{};
    ScreenRenderer renderer;
    ChildScreen terminal{30, 100};
    bool popup = false; // ZANT's window holds video memory: the program's changes wait

    Drawn() {
        feed("\x1b[6;11Hunder the PC\x1b[1;1Habove it");
        mirror.place({kTop, kLeft, 25}, video);
        draw();
    }
    void feed(const std::string& bytes) { program.feed(bytes.data(), bytes.size()); }
    bool changed() {
        mirror.look(video, program.cursor());
        return mirror.changed();
    }
    std::string draw() {
        if (!popup) mirror.copy(video);
        mirror.look(video, program.cursor());
        std::string out = renderer.draw(mirror);
        mirror.drawn();
        terminal.feed(out.data(), out.size());
        return out;
    }
    uint32_t shown(int row, int column) const {
        VTermScreenCell c;
        terminal.cell(row, column, c);
        return c.chars[0];
    }
    PcCell video_at(int pc_row, int pc_column) const {
        int i = 2 * (pc_row * kPcColumns + pc_column);
        return {video[i], video[i + 1]};
    }
};

TEST(ScreenMirror, NothingIsDrawnWhenNothingChanged) {
    Drawn d;
    EXPECT_EQ(d.shown(5, 10), uint32_t('u'));
    EXPECT_EQ(d.shown(0, 0), uint32_t('a'));
    EXPECT_FALSE(d.changed());
    EXPECT_EQ(d.draw(), "");
    // The same cells written again, the cursor put back where it was drawn: nothing to write.
    d.feed("\x1b[1;1Habove\x1b[1;9H");
    EXPECT_TRUE(d.changed());
    EXPECT_EQ(d.draw(), "");
    d.feed("\x1b[3;4H");
    EXPECT_TRUE(d.changed()) << "the cursor moved";
    EXPECT_EQ(d.draw(), "\x1b[3;4H");
    EXPECT_FALSE(d.changed());
}

TEST(ScreenMirror, APcChangeUnderAStillProgramIsDrawn) {
    Drawn d;
    PcCell saved = d.video_at(0, 2);
    poke(d.video, 0, 2, 0xC9, 0x30);
    EXPECT_TRUE(d.changed());
    EXPECT_NE(d.draw(), "");
    EXPECT_EQ(d.shown(5, 12), 0x2554u) << "the PC's cell";
    EXPECT_EQ(d.shown(5, 13), uint32_t('e')) << "the program's beside it";
    poke(d.video, 0, 2, saved.character, saved.attribute);
    EXPECT_TRUE(d.changed());
    d.draw();
    EXPECT_EQ(d.shown(5, 12), uint32_t('d')) << "the program's own again";
}

TEST(ScreenMirror, AProgramChangeUnderAnOpenPopUpIsDrawnAfterItCloses) {
    Drawn d;
    d.popup = true;
    uint8_t saved[kVideoBytes];
    std::copy(d.video, d.video + kVideoBytes, saved);
    for (int c = 0; c < kPcColumns; ++c)
        poke(d.video, 0, c, 0xCD, 0x30); // ZANT's window over the PC's top row
    d.draw();
    EXPECT_EQ(d.shown(5, 12), 0x2550u);
    d.feed("\x1b[6;13HX\x1b[1;1HY");
    d.draw();
    EXPECT_EQ(d.shown(0, 0), uint32_t('Y')) << "outside the PC's screen at once";
    EXPECT_EQ(d.shown(5, 12), 0x2550u) << "under the window, the window";
    EXPECT_EQ(d.video_at(0, 2).character, 0xCD) << "video memory is the window's";
    // ZANT puts back what it saved and closes.
    std::copy(saved, saved + kVideoBytes, d.video);
    d.popup = false;
    EXPECT_TRUE(d.changed());
    d.draw();
    EXPECT_EQ(d.video_at(0, 2).character, 'X') << "copied once the window has gone";
    EXPECT_EQ(d.shown(5, 12), uint32_t('X'));
    EXPECT_EQ(d.shown(5, 11), uint32_t('n'));
    EXPECT_FALSE(d.changed());
}

TEST(ScreenMirror, WhereThePcsScreenLeavesTheProgramsCellsAreDrawnAgain) {
    Drawn d;
    poke(d.video, 0, 0, 0xC9, 0x30);
    d.draw();
    EXPECT_EQ(d.shown(5, 10), 0x2554u);
    ASSERT_TRUE(d.mirror.needs_place({20, 0, 25}));
    d.mirror.place({20, 0, 25}, d.video);
    EXPECT_TRUE(d.changed());
    d.draw();
    EXPECT_EQ(d.shown(5, 10), uint32_t('u')) << "the program's own where the PC's screen was";
    EXPECT_EQ(d.video_at(0, 0).character, ' ') << "video memory holds the program's row 20";
}

// Lines scroll off the top of a scroll region that ends above the foot: the terminal's whole
// screen scrolls, so the rows below the region, which the program left alone, are drawn again.
TEST(ScreenMirror, RowsTheProgramLeftAloneAreDrawnAgainWhenLinesScrollOffAbove) {
    Drawn d;
    d.program.on_scrolled_off([&](const VTermScreenCell* cells, int columns) {
        d.renderer.scrolled_off(cells, columns);
    });
    d.feed("\x1b[30;1Hfoot\x1b[1;20r\x1b[20;1H");
    d.draw();
    d.feed("one\r\ntwo\r\nthree\r\n");
    d.draw();
    VTermScreenCell a, b;
    for (int row = 0; row < 30; ++row)
        for (int column = 0; column < 100; ++column) {
            d.program.cell(row, column, a);
            d.terminal.cell(row, column, b);
            ASSERT_EQ(frame_cell_of(a), frame_cell_of(b)) << row << "," << column;
        }
    EXPECT_EQ(d.shown(29, 0), uint32_t('f'));
}

} // namespace
} // namespace terminal
