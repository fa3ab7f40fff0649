// The guards: what passes through them, and when a pending request starts, waits or is dropped.
#include "fixture.h"
#include "test_programs.h"

#include "platform/bios_data_area.h"
#include "platform/bios_functions.h"
#include "platform/interrupt_numbers.h"
#include "tests/support/registers.h"

namespace framework_test {
namespace {

using GuardsTest = MachineTest;

constexpr uint16_t kCarry = platform::flag::kCarry;
constexpr uint16_t kZero = platform::flag::kZero;

// The registers of a previous handler that reports a failure: every word distinct, carry and zero
// set.
Registers failure_result(uint8_t number) {
    // The interrupt number fills the high byte, so INT 13h gives AX 0x1311 and BX 0x1322. A result
    // that came from another interrupt's handler, or landed in the wrong register, is then
    // visible.
    uint16_t base = uint16_t(number << 8);
    return {uint16_t(base | 0x11), uint16_t(base | 0x22),
            uint16_t(base | 0x33), uint16_t(base | 0x44),
            uint16_t(base | 0x55), uint16_t(base | 0x66),
            uint16_t(base | 0x77), uint16_t(base | 0x88),
            uint16_t(base | 0x99), uint16_t(0x0200 | kCarry | kZero)};
}

TEST_F(GuardsTest, WithNoRequestEveryGuardReturnsExactlyWhatThePreviousHandlerReturned) {
    struct Case {
        uint8_t number;
        uint16_t ax; // the call
    } cases[] = {{0x13, 0x0201}, {0x16, 0x0200}, {0x16, 0x1100},
                 {0x25, 0x0002}, {0x26, 0x0002}, {0x28, 0x0000}};
    std::map<uint8_t, std::optional<Registers>> produce;
    for (const Case& c : cases)
        produce[c.number] = failure_result(c.number);
    Machine& m = machine();
    // The recorder has to be loaded before the resident program: it is then the previous handler
    // that the guards pass each call on to.
    RunResult recorder = m.run<Recorder>("C:\\REC.COM", "", LoadOptions{}, produce);
    ASSERT_EQ(recorder.outcome, Outcome::resident);
    ASSERT_EQ(m.run<Tsr>("C:\\TSR.COM", "", LoadOptions{}, TsrOptions{}).outcome,
              Outcome::resident);
    Recorder* r = m.program<Recorder>(recorder.psp);
    for (const Case& c : cases) {
        // The flags start at 0, so carry and zero in the result can only have been set on the way
        // through.
        Registers call{c.ax, 0x1234, 0x2345, 0x3456, 0x4567, 0x5678, 0x6789, 0x789A, 0x89AB, 0};
        m.interrupt(c.number, call);
        Registers expected = failure_result(c.number);
        SCOPED_TRACE(testing::Message() << "INT " << std::hex << int(c.number) << " AX=" << c.ax);
        EXPECT_EQ(call, expected);
        EXPECT_TRUE(call.carry()) << "a failing call keeps its carry flag";
        // and the previous handler saw the caller's registers
        EXPECT_EQ(r->seen[c.number].ax, c.ax);
        // Read straight after the call, because INT 16h occurs twice in the table and the second
        // call is recorded under the same number.
        EXPECT_EQ(r->seen[c.number].es, 0x89AB);
    }
}

TEST_F(GuardsTest, TimerTicksPassThroughToTheBiosWithNoRequest) {
    Machine& m = machine();
    ASSERT_EQ(m.run<Tsr>("C:\\TSR.COM", "", LoadOptions{}, TsrOptions{}).outcome,
              Outcome::resident);
    m.events().tick(5);
    m.run<Custom>("C:\\SLEEP.COM", "", LoadOptions{}, [](Pc& pc) {
        for (;;)
            pc.halt();
    });
    EXPECT_EQ(m.tick_count(), 5u);
}

// A resident program whose pop-up notes the tick count and the DOS bytes when it starts.
struct Observed {
    int popups = 0;
    // Zero is also what stays here when no pop-up ran, so a test that expects tick 0 has to check
    // popups as well.
    uint32_t tick = 0;
    uint8_t indos = 0, critical = 0;
};
// The pop-up keeps references to both arguments and writes through them during later runs, so they
// must outlive those runs. A second pop-up overwrites the notes of the first, except for the
// count.
RunResult load_observed_tsr(Machine& m, Observed& seen) {
    TsrOptions options;
    options.popup = [&m, &seen](Tsr&, Pc& pc, framework::RegisterBlock*) {
        ++seen.popups;
        seen.tick = m.tick_count();
        seen.indos = pc.read_byte(m.indos_address());
        seen.critical = pc.read_byte(m.critical_error_address());
    };
    return m.run<Tsr>("C:\\TSR.COM", "", LoadOptions{}, options);
}

TEST_F(GuardsTest, RequestWaitsWhileDosAloneIsBusyAndStartsAtTheFirstCleanTick) {
    config_.printer_ticks_per_character = 20;
    Machine& m = machine();
    Observed seen;
    ASSERT_EQ(load_observed_tsr(m, seen).outcome, Outcome::resident);
    uint32_t printed_at = 0;
    alt_space(m.events());
    // Printing takes 3 times 20 ticks, which leaves 40 of the 100 for the request to start in.
    m.events().tick(100);
    m.run<Custom>("C:\\PRINT.COM", "", LoadOptions{}, [&](Pc& pc) {
        print(pc, "abc"); // 60 ticks inside DOS, in no guarded service
        printed_at = m.tick_count();
        for (;;)
            pc.halt();
    });
    ASSERT_EQ(printed_at, 60u);
    EXPECT_EQ(seen.popups, 1) << "not dropped after 36 ticks: DOS alone was busy";
    // DOS is busy up to tick 60, so the pop-up starts at tick 61.
    EXPECT_EQ(seen.tick, printed_at + 1);
    EXPECT_EQ(seen.indos, 0);
}

TEST_F(GuardsTest, RequestWhileDosWaitsForConsoleInputStartsAtTheIdleCall) {
    Machine& m = machine();
    Observed seen;
    ASSERT_EQ(load_observed_tsr(m, seen).outcome, Outcome::resident);
    uint8_t read = 0;
    alt_space(m.events());
    m.events().tick(3);
    m.events().type("x");
    m.run<Custom>("C:\\ASK.COM", "", LoadOptions{}, [&](Pc& pc) {
        read = int21::call(pc, platform::dos_fn::kReadNoEcho).al();
        for (;;)
            pc.halt();
    });
    EXPECT_EQ(seen.popups, 1);
    EXPECT_EQ(seen.indos, 1) << "started inside DOS, from its idle call";
    // The script holds three ticks between the hotkey and the x, and the pop-up must not need any
    // of them.
    EXPECT_EQ(seen.tick, 0u) << "before any tick";
    EXPECT_EQ(read, 'x');
}

// A program that waits in the keyboard service, through the plain read (00h) or the enhanced
// keyboard's (10h): the pop-up starts at the poll after the hotkey, before any tick, and the
// program then gets its key as it asked for it.
TEST_F(GuardsTest, RequestWhileAProgramWaitsForAKeyStartsAtOnceWithEitherReadService) {
    for (uint8_t function : {platform::keyboard_fn::kRead, platform::keyboard_fn::kReadExtended}) {
        SCOPED_TRACE(testing::Message() << "function " << std::hex << int(function));
        Machine m(config_);
        Observed seen;
        ASSERT_EQ(load_observed_tsr(m, seen).outcome, Outcome::resident);
        uint16_t read = 0;
        alt_space(m.events());
        // More than the 36 ticks after which a request can be dropped: one that was merely waiting
        // for the key to arrive would not live to see it.
        m.events().tick(40);
        m.events().type("x");
        m.run<Custom>("C:\\WAIT.COM", "", LoadOptions{}, [&](Pc& pc) {
            Registers regs{};
            regs.set_ah(function);
            pc.interrupt(platform::vec::kKeyboardService, regs);
            read = regs.ax;
            for (;;)
                pc.halt();
        });
        EXPECT_EQ(seen.popups, 1);
        EXPECT_EQ(seen.tick, 0u) << "before any tick";
        // The low byte is the character; the high byte, the scan code, is left out of the
        // comparison.
        EXPECT_EQ(read & 0xFF, 'x');
    }
}

// The first poll of a wait for a key sees a key typed after the hotkey, and the pop-up takes it:
// the wait goes on polling (not reading, which would hold the guard's bit until the next key), so
// that the hotkey pressed then opens the window at once, not after its lifetime.
TEST_F(GuardsTest, AfterAPopupThatTookTheKeyAPollSawTheWaitGoesOnPolling) {
    config_.printer_ticks_per_character = 10;
    Machine m(config_);
    TsrOptions options;
    int popups = 0;
    options.popup = [&](Tsr&, Pc& pc, framework::RegisterBlock*) {
        if (++popups > 1) return;
        Registers regs{};
        pc.interrupt(platform::vec::kKeyboardService, regs); // the key the program's poll saw
    };
    ASSERT_EQ(m.run<Tsr>("C:\\TSR.COM", "", LoadOptions{}, options).outcome, Outcome::resident);
    alt_space(m.events());
    m.events().type("a");
    m.events().tick(12); // the printing ends
    alt_space(m.events());
    m.events().tick(40);
    m.events().type("x");
    uint16_t read = 0;
    m.run<Custom>("C:\\WAIT.COM", "", LoadOptions{}, [&](Pc& pc) {
        print(pc, "a"); // DOS busy: the hotkey and "a" both come before the first poll
        Registers regs{};
        pc.interrupt(platform::vec::kKeyboardService, regs);
        read = regs.ax;
        for (;;)
            pc.halt();
    });
    EXPECT_EQ(popups, 2);
    EXPECT_EQ(read & 0xFF, 'x');
}

TEST_F(GuardsTest, RequestDuringContinuousDiskActivityIsDroppedAfter36TicksAndTheHotkeyWorksAgain) {
    struct Case {
        // Each call keeps the guarded disk service busy for one tick. After 35 calls, tick 36 is
        // the first free one and the pop-up starts there; with 36 calls that tick is taken too and
        // the request is dropped.
        int disk_calls;
        int popups_after_first_press;
    } cases[] = {{35, 1}, {36, 0}};
    for (const Case& c : cases) {
        config_.disk_latency_ticks = 1;
        Machine m(config_);
        Observed seen;
        ASSERT_EQ(load_observed_tsr(m, seen).outcome, Outcome::resident);
        alt_space(m.events());
        // The three extra ticks fall after the last disk call, so a request that is still alive
        // has time to start before the count is checked.
        m.events().tick(c.disk_calls + 3);
        m.events().then(
            [&] { EXPECT_EQ(seen.popups, c.popups_after_first_press) << c.disk_calls; });
        alt_space(m.events());
        m.events().tick(2);
        m.run<Custom>("C:\\DISK.COM", "", LoadOptions{}, [&](Pc& pc) {
            for (int i = 0; i < c.disk_calls; ++i) {
                Registers regs{};
                regs.ax = 0x0201;
                pc.interrupt(platform::vec::kDisk, regs); // each takes one tick
            }
            for (;;)
                pc.halt();
        });
        EXPECT_EQ(seen.popups, c.popups_after_first_press + 1) << c.disk_calls;
    }
}

// Loaded before the framework: a timer handler that lets one tick in while it runs.
class SlowTimer final : public platform::Program {
  public:
    explicit SlowTimer(bool nest) : nest_(nest) {}
    void main(Pc& pc) override {
        pc_ = &pc;
        // The old vector must be fetched before the new one is set, since the handler calls it on
        // every tick.
        previous_ = int21::get_vector(pc, platform::vec::kTimer);
        int21::set_vector(pc, platform::vec::kTimer, pc.bind_handler(handler, this));
        keep(pc);
    }
    int calls = 0;

  private:
    static void handler(void* self, Registers& regs) {
        SlowTimer& s = *static_cast<SlowTimer*>(self);
        ++s.calls;
        s.pc_->call_handler(s.previous_, regs); // the BIOS counts it and ends the interrupt
        // A nested tick returns here, after it has been counted and passed on. Nesting therefore
        // stops at one level and the ticks come in pairs, one outer and one inner.
        if (!s.nest_ || s.inside_) return;
        s.inside_ = true;
        // The handler is entered with interrupts off. Without this the halt would not be woken by
        // the next tick.
        s.pc_->enable_interrupts();
        s.pc_->halt(); // the next tick arrives in here
        s.pc_->disable_interrupts();
        s.inside_ = false;
    }
    Pc* pc_ = nullptr;
    FarAddress previous_{};
    bool nest_;
    bool inside_ = false;
};

TEST_F(GuardsTest, TickNestedInThePreviousTimerHandlerCountsDownAndStillReachesIt) {
    for (bool nest : {false, true}) {
        config_.printer_ticks_per_character = 80; // DOS busy for 80 ticks: 40 with a tick nested
        Machine m(config_);
        // Loaded first, so that the framework's timer guard stands in front of it and is entered
        // again by the nested tick.
        RunResult slow = m.run<SlowTimer>("C:\\SLOW.COM", "", LoadOptions{}, nest);
        Observed seen;
        ASSERT_EQ(load_observed_tsr(m, seen).outcome, Outcome::resident);
        alt_space(m.events());
        m.events().tick(100);
        m.run<Custom>("C:\\PRINT.COM", "", LoadOptions{}, [&](Pc& pc) {
            print(pc, "a");
            for (;;)
                pc.halt();
        });
        // Without nesting DOS alone is busy and the request waits out the 80 ticks. With it, 40 of
        // them arrive while the old timer handler is still running; that is more than the 36 a
        // request survives, so it is gone before DOS is free.
        EXPECT_EQ(seen.popups, nest ? 0 : 1) << "nested ticks count the request down";
        // Nested ticks are counted as well, so the total is 100 in both rounds.
        EXPECT_EQ(m.program<SlowTimer>(slow.psp)->calls, 100)
            << "every tick reached the old handler";
        EXPECT_EQ(m.tick_count(), 100u);
    }
}

void slow_ignore(void* context, Registers& regs) {
    Pc& pc = *static_cast<Pc*>(context);
    // Ticks have to get in while the handler runs, or the count it waits on would never move.
    pc.enable_interrupts();
    uint32_t until = bios_ticks(pc) + 5;
    while (bios_ticks(pc) < until)
        pc.halt();
    // Zero in AL is the answer "ignore", so DOS carries on with the read.
    regs.set_al(0);
}

TEST_F(GuardsTest, CriticalErrorByteIsWatchedWhereEachDosKeepsIt) {
    struct Case {
        DosVersion dos;
        uint16_t indos_offset;
        bool starts_during_critical_error;
    } cases[] = {
        {{2, 11}, 0, false}, {{3, 0}, 0x019C, false}, {{3, 0}, 0x02CE, false},
        {{3, 30}, 0, false}, {{5, 0}, 0, true}, // InDOS alone: it is 0 while INT 24h runs
    };
    for (const Case& c : cases) {
        config_.dos = c.dos;
        config_.indos_offset = c.indos_offset;
        Machine m(config_);
        write_file("DATA", "some bytes");
        // The fault strikes the read, not the open, so the critical error comes up inside
        // read_file, once the slow handler is in place.
        m.set_file_fault("C:\\DATA", {FileFault::Kind::read_error});
        Observed seen;
        ASSERT_EQ(load_observed_tsr(m, seen).outcome, Outcome::resident);
        alt_space(m.events());
        m.events().tick(20);
        m.run<Custom>("C:\\READ.COM", "", LoadOptions{}, [&](Pc& pc) {
            // Its own critical-error handler takes five ticks to answer "ignore".
            int21::set_vector(pc, platform::vec::kCriticalError, pc.bind_handler(slow_ignore, &pc));
            read_file(pc, open_file(pc, "C:\\DATA").ax, 4);
            for (;;)
                pc.halt();
        });
        SCOPED_TRACE(testing::Message() << int(c.dos.major) << "." << int(c.dos.minor)
                                        << " InDOS at " << std::hex << c.indos_offset);
        // The fields compared next are 0 when no pop-up has run, and the critical byte would then
        // pass in most rows.
        ASSERT_EQ(seen.popups, 1);
        EXPECT_EQ(seen.critical != 0, c.starts_during_critical_error);
        // The handler holds the critical error for five ticks. Where the byte is watched, tick 6
        // is the first clean one; where InDOS alone is watched, tick 1 already looks free and the
        // pop-up starts inside the handler.
        EXPECT_EQ(seen.tick, c.starts_during_critical_error ? 1u : 6u);
    }
}

} // namespace
} // namespace framework_test
