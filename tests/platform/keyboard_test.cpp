// The keyboard: the BIOS interrupt's shift state and ring buffer, the keyboard service.
#include "platform/sim/machine.h"

#include "platform/bios_data_area.h"
#include "platform/interrupt_numbers.h"
#include "platform/scan_codes.h"
#include "platform/sim/text_program.h"

#include <gtest/gtest.h>

using namespace platform;
using namespace platform::sim;

namespace {

// Queues key events on a simulated PC and checks what they leave in the BIOS shift byte, the key
// buffer and the answers of the keyboard service. Nothing happens when an event is queued: run()
// delivers the queue as the program waits, and actions added with then() look at the machine
// between two events. When the queue is empty the run stops with the program still in memory, so
// the keys it recorded can be read through its PSP.
uint8_t shift_state(Machine& m) {
    return m.read_byte({bda::kShiftState, bda::kSegment});
}

TEST(Keyboard, ShiftKeysMakeAndBreakKeepTheShiftByte) {
    // The states add up from step to step, so the order of the rows matters. After the fourth row
    // Alt, Ctrl and both Shifts are down, which makes 0Fh; each release then clears its own bit.
    // Caps Lock is a toggle, so its bit stays set to the end.
    struct Step {
        uint8_t scan;
        uint8_t state_after;
    } steps[] = {
        {scan::kAlt, bda::shift::kAlt},
        {scan::kCtrl, bda::shift::kAlt | bda::shift::kCtrl},
        {scan::kLeftShift, bda::shift::kAlt | bda::shift::kCtrl | bda::shift::kLeftShift},
        {scan::kRightShift, 0x0F},
        {scan::kAlt | scan::kRelease,
         bda::shift::kCtrl | bda::shift::kLeftShift | bda::shift::kRightShift},
        {scan::kLeftShift | scan::kRelease, bda::shift::kCtrl | bda::shift::kRightShift},
        {scan::kCapsLock, bda::shift::kCtrl | bda::shift::kRightShift | bda::shift::kCapsLock},
        {scan::kCtrl | scan::kRelease, bda::shift::kRightShift | bda::shift::kCapsLock},
        {scan::kRightShift | scan::kRelease, bda::shift::kCapsLock},
    };
    Machine m;
    for (const Step& s : steps) {
        m.events().make(s.scan);
        // The action runs later, inside m.run below, when this loop is over, so it holds its own
        // copy of the step.
        m.events().then(
            [&m, s] { EXPECT_EQ(shift_state(m), s.state_after) << std::hex << int(s.scan); });
    }
    // The expectations queued above are carried out during this run; without it the test would
    // check nothing.
    m.run<TextProgram>("C:\\VIEW.COM", "", LoadOptions{}, TextProgram::Options{});
}

// A key word has the scan code in its high byte and the character in its low byte: A gives 1E61h,
// with Shift 1E41h, with Ctrl 1E01h, and with Alt 1E00h, which has no character. Alt+F1 gets a
// code of its own, 68h.
TEST(Keyboard, KeysGiveTheirKeyWordsWithShiftCtrlAndAlt) {
    struct Case {
        std::vector<uint8_t> held;
        uint8_t key;
        uint16_t word;
    } cases[] = {
        {{}, scan::kA, 0x1E61},
        {{scan::kLeftShift}, scan::kA, 0x1E41},
        {{scan::kCtrl}, scan::kA, 0x1E01},
        {{scan::kAlt}, scan::kA, 0x1E00},
        {{}, scan::kEnter, 0x1C0D},
        {{scan::kCtrl}, scan::kEnter, 0x1C0A},
        {{}, scan::kF6, 0x4000},
        {{scan::kAlt}, scan::kF1, 0x6800},
        {{}, scan::kHome, 0x4700},
        {{}, scan::kEsc, 0x011B},
        {{scan::kLeftShift}, scan::k1, 0x0221},
        {{}, scan::kSpace, 0x3920},
    };
    Machine m;
    std::vector<uint16_t> expected;
    for (const Case& c : cases) {
        for (uint8_t h : c.held)
            m.events().make(h);
        m.events().press(c.key);
        // Held keys are let go before the next case, or their state would change its key word.
        for (uint8_t h : c.held)
            m.events().release(h);
        expected.push_back(c.word);
    }
    // One run takes all the cases. Comparing the whole list also shows that the held keys add no
    // words of their own. Esc is recorded like the rest, as no quit key is set.
    RunResult run = m.run<TextProgram>("C:\\VIEW.COM", "", LoadOptions{}, TextProgram::Options{});
    EXPECT_EQ(m.program<TextProgram>(run.psp)->keys(), expected);
}

TEST(Keyboard, TypedCp866TextArrivesByAltAndTheKeypadWithScanCodeZero) {
    Machine m;
    // The space after \xAC also ends that hex escape; without it the a and the 1 would be read as
    // more of its digits.
    const std::string text = "\xA4\xAE\xAC a1\xF1"; // "дом a1ё"
    m.events().type(text);
    RunResult run = m.run<TextProgram>("C:\\VIEW.COM", "", LoadOptions{}, TextProgram::Options{});
    TextProgram* view = m.program<TextProgram>(run.psp);
    EXPECT_EQ(view->characters(), text);
    // A character entered by its number on the keypad has no key of its own, so the high byte is
    // 0.
    EXPECT_EQ(view->keys().front(), 0x00A4) << "no scan code";
}

TEST(Keyboard, RingBufferHoldsFifteenKeysAndDropsTheNextWithABeep) {
    Machine m;
    struct Late final : Program {
        void main(Pc& pc) override {
            // Each halt takes one event, so 40 halts use up the 34 key events and the 6 ticks
            // before the first read.
            for (int i = 0; i < 40; ++i)
                pc.halt(); // keys arrive, nobody reads them
            for (;;) {
                Registers regs{};
                pc.interrupt(vec::kKeyboardService, regs);
                keys.push_back(regs.ax);
            }
        }
        std::vector<uint16_t> keys;
    };
    m.events().type("abcdefghijklmnopq"); // 17 keys: 34 events
    m.events().tick(6);
    RunResult run = m.run<Late>("C:\\LATE.COM");
    // The BIOS ring has 16 slots and leaves one empty to tell full from empty. Of the 17 keys 15
    // fit, and the other 2 each sound the bell.
    EXPECT_EQ(m.program<Late>(run.psp)->keys.size(), 15u);
    EXPECT_EQ(m.bells(), 2u);
}

TEST(Keyboard, PeekReportsTheNextKeyWithoutTakingItAndShiftStatesAreRead) {
    struct Peeker final : Program {
        void main(Pc& pc) override {
            // The zero flag means that no key is waiting. The registers are cleared each time
            // round, since the call has overwritten them.
            do {
                peek = {};
                peek.set_ah(0x01);
                pc.interrupt(vec::kKeyboardService, peek);
            } while (peek.zero());
            Registers shift{};
            shift.set_ah(0x02);
            pc.interrupt(vec::kKeyboardService, shift);
            shift_al = shift.al();
            Registers read{};
            read.set_ah(0x10);
            pc.interrupt(vec::kKeyboardService, read);
            key = read.ax;
            // Halting without end keeps the program in memory when the events run out, so the test
            // can still read its fields.
            for (;;)
                pc.halt();
        }
        Registers peek{};
        uint8_t shift_al = 0;
        uint16_t key = 0;
    };
    Machine m;
    m.events().tick(3);
    // Left Shift is never released, so it is still down when the program asks for the shift state,
    // and B gives 3042h: scan code 30h and a capital B.
    m.events().make(scan::kLeftShift);
    m.events().press(scan::kB);
    RunResult run = m.run<Peeker>("C:\\PEEK.COM");
    Peeker* p = m.program<Peeker>(run.psp);
    EXPECT_EQ(p->peek.ax, 0x3042);
    EXPECT_EQ(p->key, 0x3042) << "the peeked key was still there";
    EXPECT_EQ(p->shift_al, bda::shift::kLeftShift);
    // Polling moves time on, so a loop that only peeks still gets its key: the three ticks go by
    // first, one to a poll.
    EXPECT_EQ(m.tick_count(), 3u) << "each poll with nothing waiting took an event";
}

} // namespace
