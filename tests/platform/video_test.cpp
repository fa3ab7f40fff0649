// The display adapter and the video BIOS.
#include "platform/sim/machine.h"

#include "platform/bios_data_area.h"
#include "platform/interrupt_numbers.h"
#include "platform/ports.h"

#include <gtest/gtest.h>

using namespace platform;
using namespace platform::sim;

namespace {

// Raises the video interrupt with AX to DX as given and every other register zero, and returns the
// registers as the BIOS left them. AH is the function and AL its value, so 0x0E41 is teletype
// output (0Eh) of 'A' (41h).
Registers video(Machine& m, uint16_t ax, uint16_t bx = 0, uint16_t cx = 0, uint16_t dx = 0) {
    Registers regs{};
    regs.ax = ax;
    regs.bx = bx;
    regs.cx = cx;
    regs.dx = dx;
    m.interrupt(vec::kVideo, regs);
    return regs;
}

// Defaults to 25 rows of mode 3. The combination isn't checked here: the Machine constructor
// throws std::invalid_argument for one that can't exist.
MachineConfig display(Adapter adapter, uint8_t mode = 3, uint8_t rows = 25) {
    MachineConfig c;
    c.adapter = adapter;
    c.video_mode = mode;
    c.rows = rows;
    return c;
}

uint8_t bda_byte(Machine& m, uint16_t offset) {
    return m.read_byte({offset, bda::kSegment});
}

TEST(Video, AdaptersModesAndRowsAsTheBiosDataAreaAndEgaInformationShowThem) {
    struct Case {
        Adapter adapter;
        uint8_t mode, rows;
        bool ega_answers;
        uint16_t text_segment;
    } cases[] = {
        {Adapter::mda, 7, 25, false, 0xB000}, {Adapter::cga, 3, 25, false, 0xB800},
        {Adapter::cga, 2, 25, false, 0xB800}, {Adapter::ega, 3, 43, true, 0xB800},
        {Adapter::ega, 7, 25, true, 0xB000},  {Adapter::vga, 3, 50, true, 0xB800},
        {Adapter::vga, 3, 25, true, 0xB800},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << int(c.adapter) << " mode " << int(c.mode) << " rows " << int(c.rows));
        Machine m(display(c.adapter, c.mode, c.rows));
        EXPECT_EQ(bda_byte(m, bda::kVideoMode), c.mode);
        EXPECT_EQ(m.read_word({bda::kColumns, bda::kSegment}), 80);
        EXPECT_EQ(m.rows(), c.rows);
        // CX goes in as FFFFh as a marker: a BIOS without this EGA call leaves it alone, so any
        // other value afterwards means that the call was answered.
        Registers info = video(m, 0x1200, 0x0010, 0xFFFF);
        EXPECT_EQ(info.cx != 0xFFFF, c.ega_answers);
        if (c.ega_answers) {
            EXPECT_EQ(bda_byte(m, bda::kRowsMinusOne), c.rows - 1);
            // BH tells monochrome (1) from colour (0), and mode 7 is the monochrome text mode.
            EXPECT_EQ(info.bh(), c.mode == 7 ? 1 : 0);
        }
        video(m, 0x0E41); // teletype 'A' at the cursor
        // The cursor of a new machine is at the top left, so the letter lands at offset 0 of the
        // segment that the mode uses.
        EXPECT_EQ(m.read_byte({0, c.text_segment}), 'A');
    }
}

TEST(Video, ImpossibleConfigurationsAreRefused) {
    // Each line breaks one rule: mode 3 on an MDA, mode 7 on a CGA, 43 rows on a CGA, 50 rows on
    // an EGA.
    EXPECT_THROW(Machine(display(Adapter::mda, 3)), std::invalid_argument);
    EXPECT_THROW(Machine(display(Adapter::cga, 7)), std::invalid_argument);
    EXPECT_THROW(Machine(display(Adapter::cga, 3, 43)), std::invalid_argument);
    EXPECT_THROW(Machine(display(Adapter::ega, 3, 50)), std::invalid_argument);
}

TEST(Video, TheTextModesRowsChangeWithTheScreensContentsKept) {
    Machine m(display(Adapter::vga));
    video(m, 0x0E41); // 'A' at the top left
    // The sequence both shrinks and grows the screen, and the letter at the top left has to
    // survive each step.
    for (int rows : {50, 43, 25, 50}) {
        m.set_text_rows(rows);
        EXPECT_EQ(m.rows(), rows);
        EXPECT_EQ(bda_byte(m, bda::kRowsMinusOne), rows - 1);
        // A page is 80 cells of two bytes per row, rounded up to a multiple of 256: 50 rows take
        // 8000 bytes, stored as 8192, and 25 rows take 4000, stored as 4096.
        EXPECT_EQ(m.read_word({bda::kPageSize, bda::kSegment}), (80 * rows * 2 + 0xFF) & ~0xFF);
        EXPECT_EQ(m.character(0, 0), 'A');
    }
    Machine ega(display(Adapter::ega));
    EXPECT_THROW(ega.set_text_rows(50), std::invalid_argument);
    // A refused change leaves the row count as it was.
    EXPECT_EQ(ega.rows(), 25);
}

TEST(Video, TheActivePagesCellsAreReachedInBulkWhereTheyLie) {
    Machine m(display(Adapter::vga));
    m.set_text_rows(50);
    video(m, 0x0501); // page 1
    video(m, 0x0E41); // 'A' at its top left
    // The span must start at page 1: the letter was written there, so cells[0] would not show it
    // if the span began at page 0.
    std::span<uint8_t> cells = m.text_cells();
    ASSERT_EQ(cells.size(), size_t(80 * 50 * 2));
    EXPECT_EQ(cells[0], 'A');
    // Cells are a character byte and then an attribute byte, so the last two of the 8000 bytes are
    // row 49, column 79. Writing through the span changes the screen itself.
    cells[cells.size() - 2] = 'Z';
    cells[cells.size() - 1] = 0x1E;
    EXPECT_EQ(m.character(49, 79), 'Z');
    EXPECT_EQ(m.attribute(49, 79), 0x1E);
    EXPECT_EQ(m.character(0, 0), 'A');
}

TEST(Video, SetModeGivesGraphicsAndFortyColumnModesTheirDataArea) {
    Machine m;
    video(m, 0x0001);
    EXPECT_EQ(bda_byte(m, bda::kVideoMode), 1);
    EXPECT_EQ(m.read_word({bda::kColumns, bda::kSegment}), 40);
    video(m, 0x0012);
    EXPECT_EQ(bda_byte(m, bda::kVideoMode), 0x12);
    Registers mode = video(m, 0x0F00);
    EXPECT_EQ(mode.al(), 0x12);
}

TEST(Video, CursorPositionAndShapeGoThroughTheBiosDataArea) {
    Machine m;
    video(m, 0x0200, 0, 0, 0x0C27); // row 12, column 39
    // CH, the cursor's start line, is 20h here; that bit hides the cursor. The position set before
    // must outlast both changes of shape.
    video(m, 0x0100, 0, 0x2000);    // hidden
    Registers read = video(m, 0x0300);
    EXPECT_EQ(read.dx, 0x0C27);
    EXPECT_EQ(read.cx, 0x2000);
    EXPECT_EQ(bda_byte(m, bda::kCursorStartLine), 0x20);
    EXPECT_FALSE(m.cursor().visible());
    video(m, 0x0100, 0, 0x0007);
    EXPECT_TRUE(m.cursor().visible());
    EXPECT_EQ(m.cursor().row, 12);
    EXPECT_EQ(m.cursor().column, 39);
}

// Rows 0..4 of columns 0..3 hold the letters A.. row by row.
void fill(Machine& m) {
    // A row is 160 bytes, so row 2, column 3 is at offset 326 and gets 'C'. Only character bytes
    // are written; the attributes stay as they were.
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 4; ++c)
            m.write_byte({uint16_t(160 * r + 2 * c), 0xB800}, uint8_t('A' + r));
}
std::string column_one(Machine& m) {
    std::string s;
    for (int r = 0; r < 5; ++r)
        s += char(m.character(r, 1));
    return s;
}

TEST(Video, ScrollingMovesARectangleAndFillsTheFreedRowsWithTheAttribute) {
    // Function 06h scrolls up and 07h down, by AL lines. Two lines up turn ABCDE into CDE and two
    // blanks. A count of 0, or one above the rectangle's height such as 9 for 5 rows, blanks it
    // all.
    struct Case {
        uint16_t ax; // function and lines
        std::string column_one, column_three;
    } cases[] = {
        {0x0601, "BCDE ", "ABCDE"}, {0x0602, "CDE  ", "ABCDE"}, {0x0701, " ABCD", "ABCDE"},
        {0x0600, "     ", "ABCDE"}, {0x0609, "     ", "ABCDE"},
    };
    for (const Case& c : cases) {
        Machine m;
        fill(m);
        video(m, c.ax, 0x3000, 0x0000, 0x0402); // rows 0-4, columns 0-2, attribute 30h
        EXPECT_EQ(column_one(m), c.column_one) << std::hex << c.ax;
        std::string three;
        // Column 3 is just past the rectangle's right edge, so it must keep its letters.
        for (int r = 0; r < 5; ++r)
            three += char(m.character(r, 3));
        EXPECT_EQ(three, c.column_three) << "outside the rectangle";
        for (int r = 0; r < 5; ++r) {
            // All five rows held letters before the call, so a blank here is a row that the scroll
            // freed.
            if (m.character(r, 1) == ' ') {
                EXPECT_EQ(m.attribute(r, 1), 0x30);
            }
        }
    }
}

TEST(Video, StatusPortTogglesItsRetraceBitWhereTheAdapterHasOne) {
    struct Case {
        Adapter adapter;
        uint8_t mode;
        uint16_t port;
        bool present;
    } cases[] = {{Adapter::cga, 3, port::kCgaStatus, true},
                 {Adapter::vga, 3, port::kCgaStatus, true},
                 {Adapter::mda, 7, port::kCgaStatus, false},
                 {Adapter::mda, 7, port::kMdaStatus, true}};
    for (const Case& c : cases) {
        Machine m(display(c.adapter, c.mode));
        // Separate declarators are evaluated in order, so these are two successive reads, and the
        // bit must differ between them.
        uint8_t a = m.in(c.port), b = m.in(c.port);
        if (c.present) {
            EXPECT_NE(a & port_value::kHorizontalRetrace, b & port_value::kHorizontalRetrace);
        } else {
            EXPECT_EQ(a, 0xFF);
            EXPECT_EQ(b, 0xFF);
        }
        // Reads are counted even on a port that the adapter lacks, which gives FFh.
        EXPECT_EQ(m.port_reads(c.port), 2u);
    }
}

TEST(Video, TeletypeScrollsAtTheLastRow) {
    Machine m;
    video(m, 0x0200, 0, 0, 0x1800); // row 24
    m.write_byte({0, 0xB800}, 'X'); // row 0
    video(m, 0x0E41);
    // Carriage return goes back to column 0 and the line feed then moves down. On row 24 that
    // scrolls the screen instead, so 'A' ends up on row 23 and the cursor stays on row 24.
    video(m, 0x0E0D);
    video(m, 0x0E0A);
    EXPECT_EQ(m.character(23, 0), 'A');
    EXPECT_EQ(m.character(0, 0), ' ') << "row 0 scrolled away";
    EXPECT_EQ(m.cursor().row, 24);
}

} // namespace
