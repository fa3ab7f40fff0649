#include "apps/terminal/screen_mirror.h"

#include <gtest/gtest.h>

#include <string>

namespace terminal {
namespace {

struct Mirrored {
    ChildScreen screen{25, 80};
    ScreenMirror mirror;
    uint8_t video[kVideoBytes]{};
    Frame frame;

    void show(const std::string& output) {
        screen.feed(output.data(), output.size());
        mirror.copy(screen, screen.take_damage(), video);
        mirror.compose(video, screen.cursor(), frame);
    }
    void poke(int row, int column, uint8_t ch, uint8_t attr) {
        video[(row * 80 + column) * 2] = ch;
        video[(row * 80 + column) * 2 + 1] = attr;
        mirror.compose(video, screen.cursor(), frame);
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
    ScreenMirror mirror;
    mirror.resize(30, 120);
    uint8_t video[kVideoBytes]{};
    std::string text = "\x1b[11;41Hcorner\x1b[1;1Htop left\x1b[30;115Hend";
    screen.feed(text.data(), text.size());
    mirror.place(screen, {10, 40, 25}, video);
    mirror.copy(screen, screen.take_damage(), video);
    EXPECT_EQ(video[0], 'c');
    EXPECT_EQ(video[2 * 5], 'r');
    EXPECT_EQ(video[2 * (19 * 80 + 74)], 'e') << "the program's last row, column 114 + 1";
    EXPECT_EQ(video[2 * (20 * 80)], ' ') << "no row of the program";
    EXPECT_EQ(video[2 * (20 * 80) + 1], 0x07);

    Frame frame(30, 120);
    video[0] = 0xC9;
    video[1] = 0x30;
    mirror.compose(video, screen.cursor(), frame);
    EXPECT_EQ(frame.rows, 30);
    EXPECT_EQ(frame.columns, 120);
    EXPECT_EQ(frame.at(10, 40).chars[0], 0x2554u) << "the PC's cell";
    EXPECT_EQ(frame.at(10, 41).chars[0], uint32_t('o')) << "the program's own";
    EXPECT_EQ(frame.at(0, 0).chars[0], uint32_t('t')) << "outside the PC's screen";

    // Later output copied into the PC's screen where it lies there, and nowhere else.
    std::string more = "\x1b[12;42HX\x1b[2;1HY";
    screen.feed(more.data(), more.size());
    ScreenRect pc = mirror.copy(screen, screen.take_damage(), video);
    EXPECT_EQ(video[2 * (1 * 80 + 1)], 'X');
    EXPECT_LE(pc.top, 1);
    EXPECT_GE(pc.bottom, 2);
    mirror.compose(video, screen.cursor(), frame);
    EXPECT_EQ(frame.at(1, 0).chars[0], uint32_t('Y'));
}

TEST(ScreenMirror, ComposesTheRowsOfAPopUpAlone) {
    ChildScreen screen(30, 120);
    ScreenMirror mirror;
    mirror.resize(30, 120);
    uint8_t video[kVideoBytes]{};
    // A wide character across the PC screen's left edge, on its second row.
    std::string text = "\x1b[11;1Hleft\x1b[11;41Hcorner\x1b[12;40H\xE5\xAE\xB6";
    screen.feed(text.data(), text.size());
    mirror.place(screen, {10, 40, 25}, video);
    mirror.copy(screen, screen.take_damage(), video);
    video[0] = 0xC9;
    video[1] = 0x30;
    video[2 * 80] = 'Z';

    Frame whole(30, 120);
    mirror.compose(video, screen.cursor(), whole);
    Frame rows(15, 120);
    mirror.compose_rows(video, screen.cursor(), 10, rows);
    EXPECT_EQ(rows.at(0, 40).chars[0], 0x2554u) << "the PC's cell";
    EXPECT_EQ(rows.at(0, 41).chars[0], uint32_t('o')) << "the program's own";
    EXPECT_EQ(rows.at(0, 0).chars[0], uint32_t('l')) << "left of the PC's screen";
    for (int r = 0; r < 15; ++r)
        for (int c = 0; c < 120; ++c)
            ASSERT_EQ(rows.at(r, c), whole.at(10 + r, c)) << "row " << 10 + r << ", column " << c;
    EXPECT_EQ(whole.at(11, 39).width, 1) << "the wide character's left half, alone";
    EXPECT_EQ(whole.at(11, 40).chars[0], uint32_t('Z'));
}

} // namespace
} // namespace terminal
