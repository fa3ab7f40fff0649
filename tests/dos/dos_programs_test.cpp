// The DOS run-time and our two test programs in the emulator, without ZANT: a resident program of
// ours (SCRDUMP) hooks the timer and keyboard interrupts through the entry stubs, chains to the
// previous handlers and stays resident; the foreground program (SHOWKEYS) shows a text and reads
// keys through INT 16h.
#include "tests/dos/dos_test_support.h"

#include "platform/bios_data_area.h"

#include <gtest/gtest.h>

namespace dos_test {
namespace {

class DosProgramsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (auto missing = DosBoxSession::missing_tools(); !missing.empty())
            GTEST_SKIP() << missing;
        put_programs(session);
        session.put_text("TEXT.TXT", "first line\r\nsecond word here\r\n");
    }
    DosBoxSession session;
};

TEST_F(DosProgramsTest, ResidentDumperSeesTheForegroundScreenAndCursor) {
    session.start({"SCRDUMP VEC0.DMP", "SCRDUMP /R", "SCRDUMP VEC1.DMP", "SHOWKEYS TEXT.TXT 1 7"});
    ASSERT_TRUE(session.wait_for_file("KEYS.LOG"));
    Dump screen = session.dump();
    EXPECT_EQ(screen.row_text(0).substr(0, 12), "first line  ");
    EXPECT_EQ(screen.row_text(1).substr(0, 17), "second word here ");
    EXPECT_EQ(screen.attribute(1, 0), 0x07);
    EXPECT_EQ(screen.bios_byte(platform::bda::kCursorPositions), 7);     // column, page 0
    EXPECT_EQ(screen.bios_byte(platform::bda::kCursorPositions + 1), 1); // row

    // Staying resident printed its message and took over exactly the timer and keyboard
    // vectors, both into its own segment.
    auto before = session.dump_file("VEC0.DMP");
    auto after = session.dump_file("VEC1.DMP");
    ASSERT_TRUE(before && after);
    EXPECT_GE(after->find_row("SCRDUMP: F12 writes SCREEN.DMP"), 0);
    for (int n = 0; n < 256; ++n) {
        bool hooked = n == 0x08 || n == 0x09;
        EXPECT_EQ(before->vector(uint8_t(n)) != after->vector(uint8_t(n)), hooked)
            << "vector " << n;
    }
    EXPECT_EQ(after->vector(0x08) >> 16, after->vector(0x09) >> 16);
}

TEST_F(DosProgramsTest, KeysPassTheResidentHooksToTheForegroundProgram) {
    session.start({"SCRDUMP /R", "SHOWKEYS TEXT.TXT 0 0", "ECHO ended > ENDED.TXT"});
    ASSERT_TRUE(session.wait_for_file("KEYS.LOG"));
    session.keys({"a", "shift+b", "alt+space", "Return", "F12", "ctrl+a", "F10"});
    ASSERT_TRUE(session.wait_for_file("ENDED.TXT"));
    // F12 is the dumper's own key and never reaches the program; F10 ends it.
    EXPECT_EQ(*session.file("KEYS.LOG"), "1E61\r\n3042\r\n3920\r\n1C0D\r\n1E01\r\n4400\r\n");
}

} // namespace
} // namespace dos_test
