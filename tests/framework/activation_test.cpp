// The activation: what the pop-up finds, and what the interrupted program has back afterwards,
// whether the procedure returns or leaves through escape_to_interrupted; critical errors inside.
#include "fixture.h"
#include "test_programs.h"

#include "platform/interrupt_numbers.h"
#include "platform/scan_codes.h"
#include "platform/sim/text_program.h"
#include "tests/support/registers.h"

namespace framework_test {
namespace {

using ActivationTest = MachineTest;
namespace vec = platform::vec;

// The helpers and the check inside the pop-up walk this one list, so a vector added here is at
// once set by the foreground, expected to differ inside the pop-up and expected back afterwards.
constexpr uint8_t kContextVectors[] = {vec::kNmi, vec::kCtrlBreak, vec::kCtrlC, vec::kCriticalError,
                                       vec::kCoprocessorError};

// The DOS context a program can see.
struct DosContext {
    uint16_t psp = 0;
    FarAddress dta{};
    uint8_t break_state = 0;
    std::map<uint8_t, FarAddress> vectors;
    friend bool operator==(const DosContext&, const DosContext&) = default;
};

// Asks DOS itself for each value, so the result describes whichever program is current at the
// call: the resident one inside the pop-up, the foreground one outside it.
DosContext dos_context(Pc& pc) {
    DosContext c;
    c.psp = int21::get_psp(pc);
    c.dta = int21::get_dta(pc);
    c.break_state = int21::get_break(pc);
    for (uint8_t n : kContextVectors)
        c.vectors[n] = int21::get_vector(pc, n);
    return c;
}

void nothing(void*, Registers&) {}

// The interrupted program sets up a DOS context of its own: its DTA, BREAK on, its own handlers.
void own_dos_context(Pc& pc) {
    int21::set_dta(pc, scratch(pc));
    int21::set_break(pc, 1);
    FarAddress own = pc.bind_handler(nothing, nullptr);
    for (uint8_t n : kContextVectors)
        int21::set_vector(pc, n, own);
}

void escaper(void* tsr, Registers&) {
    static_cast<Tsr*>(tsr)->fw.escape_to_interrupted();
}

// Leave the pop-up from inside an interrupt handler that it calls.
void escape_from_depth(Tsr& t, Pc& pc) {
    constexpr uint8_t kSpareVector = 0x60;
    int21::set_vector(pc, kSpareVector, pc.bind_handler(escaper, &t));
    Registers regs{};
    // The interrupt puts a handler's frame on top of the pop-up's, so the escape has to abandon
    // both and not just go back one level.
    pc.interrupt(kSpareVector, regs);
    ADD_FAILURE() << "escape_to_interrupted returned";
}

struct Case {
    const char* name;
    bool through_keyboard_service; // else the timer activates it
    bool escapes;
};

class ActivationRestores : public MachineTest, public ::testing::WithParamInterface<Case> {};

TEST_P(ActivationRestores, RegistersAsTheProcedureLeftThemAndTheWholeDosContext) {
    const Case c = GetParam();
    Machine& m = machine();
    DosContext inside;
    framework::RegisterBlock block_seen{};
    TsrOptions options;
    options.popup = [&](Tsr& t, Pc& pc, framework::RegisterBlock* block) {
        inside = dos_context(pc);
        block_seen = *block;
        block->bx = 0xBEEF;
        block->es = 0x0E5E;
        block->flags = 0; // no effect: the flags come from the interrupt's return frame
        // Comes last because control does not return from it: whatever the test needs from the
        // pop-up must be recorded or written by now.
        if (c.escapes) escape_from_depth(t, pc);
    };
    RunResult tsr = m.run<Tsr>("C:\\TSR.COM", "", LoadOptions{}, options);
    ASSERT_EQ(tsr.outcome, Outcome::resident);

    DosContext before, after;
    Registers result{};
    // Each register holds a word of its own, so a value restored into the wrong register shows.
    // Carry is set so that the zero written to block->flags would be noticed if it took effect.
    const Registers start{
        0x1111, 0x2222, 0x3333, 0x4444, 0x5555,
        0x6666, 0x7777, 0x8888, 0x9999, uint16_t(0x0200 | platform::flag::kCarry)};
    // The script is queued before the foreground starts and plays while that program runs. Q
    // follows the hotkey and ends the keyboard wait; in the timer cases the foreground does not
    // read it.
    alt_space(m.events());
    m.events().tick(2);
    m.events().press(platform::scan::kQ);
    m.events().tick(2);
    RunResult fg = m.run<Custom>("C:\\FG.COM", "", LoadOptions{}, [&](Pc& pc) {
        own_dos_context(pc);
        // Taken after own_dos_context, so that it holds the foreground's own settings and not the
        // ones it was started with.
        before = dos_context(pc);
        if (c.through_keyboard_service) {
            // Only AX is changed from start, so the checks on CX and DI in the block hold for both
            // ways of activation.
            result = start;
            result.ax = 0x0000; // wait for a key
            pc.interrupt(vec::kKeyboardService, result);
        } else {
            m.cpu() = start;
            // If the pop-up never starts, this loop is still halting when the run ends, and the
            // ASSERT on popups stops the test before the unfilled result and after are compared.
            while (m.program<Tsr>(tsr.psp)->popups == 0)
                pc.halt();
            pc.halt();
            result = m.cpu();
        }
        after = dos_context(pc);
        for (;;)
            pc.halt();
    });
    ASSERT_EQ(m.program<Tsr>(tsr.psp)->popups, 1);
    // Inside: the resident program's PSP and DTA, BREAK off, harmless Ctrl-Break and Ctrl-C.
    EXPECT_EQ(inside.psp, tsr.psp);
    EXPECT_EQ(inside.dta, (FarAddress{0x80, tsr.psp}));
    EXPECT_EQ(inside.break_state, 0);
    for (uint8_t n : kContextVectors)
        EXPECT_NE(inside.vectors[n], before.vectors[n]) << int(n);
    EXPECT_EQ(block_seen.cx, 0x3333);
    EXPECT_EQ(block_seen.di, 0x7777);
    // Afterwards: all of it back.
    EXPECT_EQ(after, before);
    EXPECT_EQ(after.psp, fg.psp);
    EXPECT_EQ(after.break_state, 1);
    // AX: the q that ended the wait; FLAGS: those of the interrupted program, which the keyboard
    // service returns with its own.
    const Registers expected{uint16_t(c.through_keyboard_service ? 0x1071 : 0x1111),
                             0xBEEF,
                             0x3333,
                             0x4444,
                             0x5555,
                             0x6666,
                             0x7777,
                             0x8888,
                             0x0E5E,
                             c.through_keyboard_service ? result.flags : start.flags};
    // BX and ES carry the values written to the block. In the keyboard cases the expected flags
    // come from result itself, so this line proves the flags for the timer cases and the carry
    // check below serves the others.
    EXPECT_EQ(result, expected);
    EXPECT_TRUE(result.carry()) << "the flags of the interrupted program, not of the block";
    // An escape drops the frames under it, so the InDOS byte is read to see that no DOS call is
    // left counted as open.
    EXPECT_EQ(m.read_byte(m.indos_address()), 0);
}

INSTANTIATE_TEST_SUITE_P(Ways, ActivationRestores,
                         ::testing::Values(Case{"Timer", false, false},
                                           Case{"TimerEscape", false, true},
                                           Case{"KeyboardService", true, false},
                                           Case{"KeyboardServiceEscape", true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Neither pop-up returns to the framework, yet the second press must start one: the escape has to
// leave the framework as ready for a new request as a plain return does.
TEST_F(ActivationTest, TheHotkeyWorksAgainAfterAPopupLeftThroughEscape) {
    TsrOptions options;
    options.popup = [](Tsr& t, Pc& pc, framework::RegisterBlock*) { escape_from_depth(t, pc); };
    Machine& m = machine();
    RunResult tsr = m.run<Tsr>("C:\\TSR.COM", "", LoadOptions{}, options);
    alt_space(m.events());
    m.events().tick(2);
    alt_space(m.events());
    m.events().tick(2);
    m.run<Custom>("C:\\SLEEP.COM", "", LoadOptions{}, [](Pc& pc) {
        for (;;)
            pc.halt();
    });
    EXPECT_EQ(m.program<Tsr>(tsr.psp)->popups, 2);
}

TEST_F(ActivationTest, PopupRunsOnItsOwnStack) {
    FarAddress popup_stack{}, start_stack{};
    TsrOptions options;
    options.before_resident = [&](Tsr&, Pc& pc) { start_stack = pc.stack_pointer(); };
    options.popup = [&](Tsr&, Pc& pc, framework::RegisterBlock*) {
        popup_stack = pc.stack_pointer();
    };
    Machine& m = machine();
    m.run<Tsr>("C:\\TSR.COM", "", LoadOptions{}, options);
    alt_space(m.events());
    m.events().tick(1);
    FarAddress foreground_stack{};
    m.run<Custom>("C:\\SLEEP.COM", "", LoadOptions{}, [&](Pc& pc) {
        foreground_stack = pc.stack_pointer();
        for (;;)
            pc.halt();
    });
    EXPECT_EQ(popup_stack, start_stack);
    // Only the segments are compared: two programs may well have the same offset, each in a stack
    // segment of its own.
    EXPECT_NE(popup_stack.segment, foreground_stack.segment);
}

TEST_F(ActivationTest, CriticalErrorInsideThePopupFailsTheCallOrIsIgnoredOnDos2WithNoPrompt) {
    struct Version {
        DosVersion dos;
        // From DOS 3 on, a critical-error handler can answer that the call should fail. DOS 2 has
        // no such answer, so there the read carries on as if nothing had happened.
        bool fails;
    } versions[] = {{{2, 11}, false}, {{3, 30}, true}, {{5, 0}, true}};
    for (const Version& v : versions) {
        config_.dos = v.dos;
        Machine m(config_);
        write_file("DATA", "0123456789");
        m.set_file_fault("C:\\DATA", {FileFault::Kind::read_error});
        Registers read{};
        TsrOptions options;
        options.popup = [&](Tsr&, Pc& pc, framework::RegisterBlock*) {
            // AX from the open is the file handle. Four of the ten bytes are asked for, so 4 is
            // the count returned when the error is ignored.
            read = read_file(pc, open_file(pc, "C:\\DATA").ax, 4);
        };
        RunResult tsr = m.run<Tsr>("C:\\TSR.COM", "", LoadOptions{}, options);
        alt_space(m.events());
        m.events().tick(2);
        m.events().press(platform::scan::kQ);
        uint16_t key = 0;
        m.run<Custom>("C:\\FG.COM", "", LoadOptions{}, [&](Pc& pc) {
            Registers regs{};
            pc.interrupt(vec::kKeyboardService, regs);
            key = regs.ax;
            for (;;)
                pc.halt();
        });
        SCOPED_TRACE(testing::Message() << int(v.dos.major) << "." << int(v.dos.minor));
        ASSERT_EQ(m.program<Tsr>(tsr.psp)->popups, 1);
        EXPECT_EQ(read.carry(), v.fails);
        EXPECT_EQ(read.ax, v.fails ? 0x53 : 4) << "failed, or ignored and the read goes on";
        EXPECT_EQ(m.critical_error_prompts(), 0u);
        // The scan code 0x10 is in the high byte and 'q', 0x71, in the low one.
        EXPECT_EQ(key, 0x1071) << "the interrupted program goes on";
    }
}

TEST_F(ActivationTest, CtrlBreakAndCtrlCHaveNoEffectDuringADosUsingPopup) {
    std::string line;
    TsrOptions options;
    options.popup = [&](Tsr&, Pc& pc, framework::RegisterBlock*) {
        FarAddress at = scratch(pc);
        pc.write_byte(at, 10); // room for the line
        Registers read{};
        // DS:DX points at the buffer. Its first byte gives the room, DOS puts the count in the
        // second and the text from the third on.
        read.dx = at.offset;
        read.ds = at.segment;
        int21::call(pc, platform::dos_fn::kReadLine, read);
        // The count leaves out the carriage return: "ok\r" gives 2, and the loop takes the bytes
        // at offsets 2 and 3.
        for (uint8_t i = 0; i < pc.read_byte(at.plus(1)); ++i)
            line += char(pc.read_byte(at.plus(uint16_t(2 + i))));
    };
    Machine& m = machine();
    RunResult tsr = m.run<Tsr>("C:\\TSR.COM", "", LoadOptions{}, options);
    alt_space(m.events());
    m.events().tick(1);
    // The pop-up is waiting for its line by now, so both breaks and the "ok" fall to it; the z
    // comes after the line has ended and is left for the foreground.
    m.events().chord({platform::scan::kCtrl}, platform::scan::kC);          // Ctrl-C
    m.events().chord({platform::scan::kCtrl}, platform::scan::kScrollLock); // Ctrl-Break
    m.events().type("ok\r");
    m.events().type("z");
    RunResult fg = m.run<platform::sim::TextProgram>("C:\\VIEW.COM", "", LoadOptions{},
                                                     platform::sim::TextProgram::Options{});
    EXPECT_EQ(m.program<Tsr>(tsr.psp)->popups, 1);
    EXPECT_EQ(line, "ok");
    ASSERT_NE(m.program<platform::sim::TextProgram>(fg.psp), nullptr)
        << "the foreground program was not ended";
    EXPECT_EQ(m.program<platform::sim::TextProgram>(fg.psp)->characters(), "z");
}

} // namespace
} // namespace framework_test
