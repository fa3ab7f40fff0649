/*
 * Feeds terminal output to a ChildScreen and checks how its cells turn into PC character and
 * attribute pairs, and into frame cells for the user's terminal. Frame cells come from two
 * sources: a cell of the child's screen, whose own colours and marks are kept, and a PC cell,
 * whose character byte and attribute are translated. The tests share no state, only a helper that
 * reads the top left cell.
 */
#include "apps/terminal/cell_convert.h"

#include <gtest/gtest.h>

#include <string>

namespace terminal {
namespace {

// The output has to put its character in the top left corner. A second call on the same screen
// must therefore home the cursor first, as the plain case further down does with ESC [H.
VTermScreenCell first_cell_after(ChildScreen& s, const std::string& output) {
    s.feed(output.data(), output.size());
    VTermScreenCell c;
    s.cell(0, 0, c);
    return c;
}

TEST(CellConvert, TerminalColoursBecomeAttributesInPcColourOrder) {
    // The attribute byte has the foreground in its low four bits, the background in the next three
    // and blinking in bit 7. ANSI counts red as 1 and blue as 4, the PC the other way round, so
    // ESC [44m under the default grey gives 1 << 4 | 7 = 0x17.
    const struct {
        const char* sgr;
        uint8_t attribute;
    } cases[] = {
        {"", 0x07},                     // default: light grey on black
        {"\x1b[31m", 0x04},             // red is bit 2 on the PC
        {"\x1b[34m", 0x01},             // blue is bit 0
        {"\x1b[32m", 0x02},             // green stays
        {"\x1b[33m", 0x06},             // yellow: brown
        {"\x1b[36m", 0x03},             // cyan
        {"\x1b[35m", 0x05},             // magenta
        {"\x1b[91m", 0x0C},             // bright red
        {"\x1b[1;32m", 0x0A},           // bold brightens
        {"\x1b[44m", 0x17},             // blue background
        {"\x1b[30;46m", 0x30},          // black on cyan
        {"\x1b[101m", 0x47},            // a bright background shows dark
        {"\x1b[7m", 0x70},              // reverse
        {"\x1b[5m", 0x87},              // blinking
        {"\x1b[38;2;255;255;0m", 0x0E}, // RGB to the nearest PC colour
        {"\x1b[38;5;196m", 0x0C},       // 256-colour palette entry
        {"\x1b[48;5;21m", 0x17},
    };
    for (const auto& c : cases) {
        ChildScreen s(25, 80);
        VTermScreenCell cell = first_cell_after(s, std::string(c.sgr) + "x");
        EXPECT_EQ(pc_cell_of(cell, s).attribute, c.attribute) << std::string(c.sgr).substr(1);
        EXPECT_EQ(pc_cell_of(cell, s).character, 'x');
    }
}

TEST(CellConvert, CharactersBecomeCp866WithAWideOneTakingTwoCells) {
    ChildScreen s(25, 80);
    std::string text = "\xD0\x96\xE2\x95\x90\xE6\xBC\xA2!"; // Ж ═ 漢 !
    s.feed(text.data(), text.size());
    const uint8_t expected[] = {0x86, 0xCD, '?', 0, '!'};
    // Column 3 is left out because it is the right half of the wide character, checked on its own
    // below.
    for (int col : {0, 1, 2, 4}) {
        VTermScreenCell c;
        s.cell(0, col, c);
        EXPECT_EQ(pc_cell_of(c, s).character, expected[col]) << col;
    }
    VTermScreenCell wide, right;
    s.cell(0, 2, wide);
    s.cell(0, 3, right);
    EXPECT_FALSE(is_wide_continuation(wide));
    EXPECT_TRUE(is_wide_continuation(right));
    // The right half is a blank that keeps the attribute, so the background runs under both
    // columns.
    EXPECT_EQ(pc_continuation_of(PcCell{'?', 0x1E}), (PcCell{' ', 0x1E}));
    EXPECT_EQ(frame_cell_of(wide).width, 2);
    EXPECT_EQ(frame_cell_of(wide).chars[0], 0x6F22u);
    EXPECT_EQ(frame_cell_of(right).width, 0);
}

TEST(CellConvert, TheProgramsOwnStyleIsKeptForTheUsersTerminal) {
    ChildScreen s(25, 80);
    FrameCell f = frame_cell_of(first_cell_after(s, "\x1b[1;4;3;38;5;208;48;2;1;2;3m\xE2\x82\xAC"));
    EXPECT_EQ(f.chars[0], 0x20ACu);
    EXPECT_EQ(f.style.foreground, colour::indexed(208));
    EXPECT_EQ(f.style.background, colour::rgb(1, 2, 3));
    EXPECT_EQ(f.style.marks, mark::kBold | mark::kUnderline | mark::kItalic);
    // The euro sign left the cursor in column 1, so ESC [H goes back for the space to replace it.
    FrameCell plain = frame_cell_of(first_cell_after(s, "\x1b[0m\x1b[H "));
    EXPECT_EQ(plain.style, CellStyle{});
}

TEST(CellConvert, VideoMemoryCellsShowWithTheScreenFontAndAnsiColours) {
    // Attribute 0xBC, for example, is blinking, background 3 and foreground 12: PC cyan 3 is ANSI
    // 6 and PC light red 12 is ANSI 9.
    const struct {
        PcCell cell;
        uint32_t code_point;
        uint32_t foreground, background;
        uint8_t marks;
    } cases[] = {
        {{0xCD, 0x30}, 0x2550, colour::indexed(0), colour::indexed(6), 0},  // black on cyan
        {{0x18, 0x1E}, 0x2191, colour::indexed(11), colour::indexed(4), 0}, // yellow on blue
        {{'A', 0x7C}, 'A', colour::indexed(9), colour::indexed(7), 0},      // light red on grey
        {{0x8F, 0xBC}, 0x041F, colour::indexed(9), colour::indexed(6), mark::kBlink},
        {{0x00, 0x07}, ' ', colour::indexed(7), colour::indexed(0), 0},
    };
    for (const auto& c : cases) {
        FrameCell f = frame_cell_of(c.cell);
        EXPECT_EQ(f.chars[0], c.code_point);
        EXPECT_EQ(f.style.foreground, c.foreground) << int(c.cell.attribute);
        EXPECT_EQ(f.style.background, c.background) << int(c.cell.attribute);
        EXPECT_EQ(f.style.marks, c.marks);
        EXPECT_EQ(f.width, 1);
    }
}

} // namespace
} // namespace terminal
