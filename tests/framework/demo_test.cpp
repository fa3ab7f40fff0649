// The framework seen working end to end: the demo's pop-up over a foreground program.
#include "demo_program.h"
#include "fixture.h"
#include "test_programs.h"

#include "platform/scan_codes.h"
#include "platform/sim/text_program.h"

namespace framework_test {
namespace {

using DemoTest = MachineTest;
using framework_demo::Demo;

TEST_F(DemoTest, AltSpaceOpensThePopupOverTheForegroundProgramAndEscPutsTheScreenBack) {
    // The colour and monochrome modes keep their text in different segments, so the two rounds
    // take both branches of Demo::cell.
    for (uint8_t mode : {uint8_t(3), uint8_t(7)}) {
        config_.video_mode = mode;
        Machine m(config_);
        RunResult demo = m.run<Demo>("C:\\DEMO.COM");
        ASSERT_EQ(demo.outcome, Outcome::resident);
        std::string first = "The quick brown fox jumps over the lazy dog";
        // row_text gives the whole row, so the text is padded to 80 columns to compare equal once
        // the row is back.
        first.resize(80, ' ');
        alt_space(m.events());
        m.events().tick(2);
        // Runs at its place in the script, while the pop-up is still waiting for a key and its
        // message is on the screen.
        m.events().then([&] {
            EXPECT_EQ(m.row_text(0).substr(0, sizeof Demo::kMessage - 1), Demo::kMessage);
            EXPECT_EQ(m.attribute(0, 1), 0x1E);
            EXPECT_EQ(m.row_text(1).substr(0, 6), "second");
        });
        m.events().type("ab"); // the pop-up's own keys, not the foreground's
        m.events().press(platform::scan::kEsc);
        m.events().tick(1);
        m.events().then([&] {
            EXPECT_EQ(m.row_text(0), first);
            EXPECT_EQ(m.attribute(0, 1), 0x07);
        });
        m.events().type("c");
        TextProgram::Options fg;
        fg.lines = {first, "second row"};
        RunResult view = m.run<TextProgram>("C:\\VIEW.COM", "", LoadOptions{}, fg);
        EXPECT_EQ(m.program<Demo>(demo.psp)->popups(), 1) << "mode " << int(mode);
        // Had the pop-up let its keys through, this would be "abc".
        EXPECT_EQ(m.program<TextProgram>(view.psp)->characters(), "c");
    }
}

TEST_F(DemoTest, SecondStartFindsTheFirstAndEnds) {
    Machine& m = machine();
    // Both starts use the same machine, because the second can find the first only in the memory
    // they share.
    ASSERT_EQ(m.run<Demo>("C:\\DEMO.COM").outcome, Outcome::resident);
    RunResult again = m.run<Demo>("C:\\DEMO.COM");
    EXPECT_EQ(again.outcome, Outcome::exited);
    EXPECT_EQ(again.exit_code, 1);
}

} // namespace
} // namespace framework_test
