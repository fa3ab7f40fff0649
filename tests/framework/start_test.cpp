// Start-up: the DOS version check, the SideKick test, installing the guards once.
#include "fixture.h"
#include "test_programs.h"

#include "platform/interrupt_numbers.h"

namespace framework_test {
namespace {

using StartTest = MachineTest;

// Reads the whole table, not just the guarded vectors, so that a handler left behind anywhere
// shows up.
std::vector<FarAddress> all_vectors(Machine& m) {
    std::vector<FarAddress> out;
    for (int n = 0; n < 256; ++n)
        out.push_back(m.vector(uint8_t(n)));
    return out;
}

TEST_F(StartTest, DosBelowTwoEndsWithExitCodeOneSilentlyAndGivesEverythingBack) {
    config_.dos = {1, 25};
    Machine& m = machine();
    // The program ends during start-up, when the run-time may hold vectors too; comparing all 256
    // covers those as well as the guards.
    auto vectors = all_vectors(m);
    auto blocks = m.memory_blocks();
    RunResult run = m.run<Tsr>("C:\\TSR.COM", "", LoadOptions{}, TsrOptions{});
    EXPECT_EQ(run.outcome, Outcome::exited);
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_EQ(m.console_output(), "");
    EXPECT_EQ(all_vectors(m), vectors);
    EXPECT_EQ(m.memory_blocks().size(), blocks.size());
}

TEST_F(StartTest, OnDosTwoAndLaterTheGuardsAreInPlaceAndTheProgramStays) {
    for (DosVersion v : {DosVersion{2, 11}, DosVersion{3, 30}, DosVersion{5, 0}}) {
        config_.dos = v;
        Machine m(config_);
        auto before = guarded_vectors(m);
        RunResult run = m.run<Tsr>("C:\\TSR.COM", "", LoadOptions{}, TsrOptions{});
        EXPECT_EQ(run.outcome, Outcome::resident) << int(v.major) << "." << int(v.minor);
        for (auto [number, vector] : guarded_vectors(m)) {
            EXPECT_NE(vector, before[number]) << "vector " << int(number);
            // The PSP takes 0x100 bytes, or 0x10 paragraphs, and the code follows it: with a PSP
            // at 0x1000 the guards have segment 0x1010.
            EXPECT_EQ(vector.segment, run.psp + 0x10) << "in the program's code";
        }
        // Video, serial and printer stay unguarded on every DOS.
        Machine fresh(config_);
        // The second machine has no program loaded, so its vectors serve as the untouched
        // reference.
        for (uint8_t n : {0x10, 0x14, 0x17})
            EXPECT_EQ(m.vector(n), fresh.vector(n));
    }
}

void ignore_interrupt(void*, Registers&) {}

// A program in front of which the timer vector points to a handler with four given bytes before
// its entry point.
void load_timer_hook(Machine& m, std::string bytes_before) {
    // Captures the bytes by value, so the body does not depend on the caller's string.
    auto body = [bytes_before](Pc& pc) {
        FarAddress at = pc.bind_handler(ignore_interrupt, nullptr); // no tick reaches it here
        // Places the text so that its last byte is directly below the entry point: four characters
        // fill offsets -4 to -1, while SKB fills only -3 to -1.
        for (size_t i = 0; i < bytes_before.size(); ++i)
            pc.write_byte({uint16_t(at.offset - bytes_before.size() + i), at.segment},
                          uint8_t(bytes_before[i]));
        int21::set_vector(pc, platform::vec::kTimer, at);
        keep(pc);
    };
    ASSERT_EQ(m.run<Custom>("C:\\SK.COM", "", LoadOptions{}, body).outcome, Outcome::resident);
}

TEST_F(StartTest, SideKickSignatureBeforeTheTimerHandlerRefusesToStay) {
    struct Case {
        // The near misses differ in the last letter, in case and in length, so only the full four
        // bytes in capitals may count.
        std::string bytes;
        bool refused;
    } cases[] = {{"SKBI", true}, {"SKBJ", false}, {"skbi", false}, {"SKB", false}};
    for (const Case& c : cases) {
        Machine m(config_);
        // Must come before Tsr, whose start-up then finds this handler in the timer vector.
        load_timer_hook(m, c.bytes);
        // Taken with the hook in place, so giving back the vectors means returning the timer to
        // the hook and not to the BIOS.
        auto before = guarded_vectors(m);
        RunResult run = m.run<Tsr>("C:\\TSR.COM", "", LoadOptions{}, TsrOptions{});
        if (c.refused) {
            EXPECT_EQ(run.outcome, Outcome::exited) << c.bytes;
            EXPECT_EQ(run.exit_code, 1) << c.bytes;
            EXPECT_EQ(guarded_vectors(m), before) << "the exit hooks gave back the vectors";
        } else {
            EXPECT_EQ(run.outcome, Outcome::resident) << c.bytes;
        }
    }
}

TEST_F(StartTest, InstallingTwiceChangesNothing) {
    std::map<uint8_t, FarAddress> first, second;
    TsrOptions options;
    // framework_start has already installed the guards when the hook runs, so the call inside it
    // is the second installation.
    options.before_resident = [&](Tsr& t, Pc&) {
        first = guarded_vectors(machine());
        t.fw.install_guards();
        second = guarded_vectors(machine());
    };
    ASSERT_EQ(machine().run<Tsr>("C:\\TSR.COM", "", LoadOptions{}, options).outcome,
              Outcome::resident);
    EXPECT_EQ(first, second);
}

} // namespace
} // namespace framework_test
