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

} // namespace
} // namespace terminal
