// The core of the simulated PC: running programs, events at waits, handlers at far addresses.
#include "platform/sim/machine.h"

#include "platform/interrupt_numbers.h"
#include "platform/scan_codes.h"
#include "platform/sim/text_program.h"

#include <gtest/gtest.h>

using namespace platform;
using namespace platform::sim;

namespace {

// Runs programs on a simulated PC until they exit, stay resident or are stopped, and checks what
// each outcome leaves behind. Queued events are delivered when a program waits for a key or halts.
// Once they run out, the idle hook may queue more; otherwise run() returns with the outcome
// stopped. A program that exits is gone along with its memory block, while a stopped or resident
// one can still be reached through its PSP. A call to an address without code, or a halt with
// interrupts disabled, throws MachineFault.
TEST(Machine, ForegroundProgramReadsKeysAndEndsOnItsQuitKey) {
    Machine pc;
    pc.events().type("hi");
    pc.events().press(scan::kEsc);
    TextProgram::Options options{.lines = {"first row", "second"},
                                 .cursor_row = 1,
                                 .cursor_column = 3,
                                 .quit_key = uint16_t(0x011B)};
    auto before = pc.memory_blocks();
    RunResult run = pc.run<TextProgram>("C:\\VIEW.COM", "", LoadOptions{}, options);
    EXPECT_EQ(run.outcome, Outcome::exited);
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_EQ(pc.row_text(0).substr(0, 10), "first row ");
    EXPECT_EQ(pc.row_text(1).substr(0, 6), "second");
    EXPECT_EQ(pc.cursor().row, 1);
    EXPECT_EQ(pc.cursor().column, 3);
    EXPECT_EQ(pc.program<TextProgram>(run.psp), nullptr); // gone with its block
    auto after = pc.memory_blocks();
    ASSERT_EQ(before.size(), after.size());
    for (size_t i = 0; i < before.size(); ++i) {
        EXPECT_EQ(before[i].owner, after[i].owner);
        EXPECT_EQ(before[i].paragraphs, after[i].paragraphs);
    }
}

TEST(Machine, RunStopsAtAWaitWithNoEventsAndKeepsTheProgram) {
    Machine pc;
    pc.events().type("ab");
    RunResult run = pc.run<TextProgram>("C:\\VIEW.COM", "", LoadOptions{}, TextProgram::Options{});
    ASSERT_EQ(run.outcome, Outcome::stopped);
    TextProgram* view = pc.program<TextProgram>(run.psp);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->characters(), "ab");
    // Scan code in the high byte, character in the low one: 1Eh with 61h for a, 30h with 62h for
    // b.
    EXPECT_EQ(view->keys(), (std::vector<uint16_t>{0x1E61, 0x3062}));
}

TEST(Machine, IdleHookFeedsEventsUntilItEndsTheRun) {
    Machine pc;
    int calls = 0;
    // Called when the queue is empty. The first three calls each queue one press of A and let the
    // run go on; the fourth returns false and ends it, hence "aaa".
    pc.set_idle_hook([&](Machine& m) {
        if (++calls > 3) return false;
        m.events().press(scan::kA);
        return true;
    });
    RunResult run = pc.run<TextProgram>("C:\\VIEW.COM", "", LoadOptions{}, TextProgram::Options{});
    EXPECT_EQ(run.outcome, Outcome::stopped);
    EXPECT_EQ(pc.program<TextProgram>(run.psp)->characters(), "aaa");
}

// A program that binds a handler, points a vector at it, calls it and stays resident.
struct Binder final : Program {
    // Plain function form of a handler: the object comes in as the pointer that was given to
    // bind_handler. What it writes to regs is what the caller of the interrupt gets back,
    // including the carry flag.
    static void handler(void* self, Registers& regs) {
        ++static_cast<Binder*>(self)->calls;
        regs.bx = 0x1234;
        regs.set_flag(flag::kCarry, true);
    }
    void main(Pc& pc) override {
        address = pc.bind_handler(handler, this);
        // Binding the same function with the same object again must give the same address, not a
        // second entry.
        same = pc.bind_handler(handler, this) == address;
        // Vector 60h is the four bytes at 0000:0180.
        pc.write_far({0x60 * 4, 0}, address);
        Registers regs{};
        pc.interrupt(0x60, regs);
        result = regs;
        // This is the address of the counter, not of the whole object, so the test can compare a
        // far read with the member itself.
        object = pc.far_address_of(&calls);
        Registers keep{};
        // AH 31h ends the program but keeps it resident, and AL 0 is its exit code. DX holds the
        // paragraphs to keep: 100h is 4 KiB.
        keep.ax = 0x3100;
        keep.dx = 0x100;
        pc.interrupt(vec::kDos, keep);
    }
    int calls = 0;
    bool same = false;
    Registers result{};
    FarAddress address{}, object{};
};

TEST(Machine, BoundHandlerIsReachedThroughItsVectorAndStaysAfterKeep) {
    Machine pc;
    RunResult run = pc.run<Binder>("C:\\BIND.COM");
    ASSERT_EQ(run.outcome, Outcome::resident);
    Binder* b = pc.program<Binder>(run.psp);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->calls, 1);
    EXPECT_TRUE(b->same);
    EXPECT_EQ(b->result.bx, 0x1234);
    EXPECT_TRUE(b->result.carry());
    EXPECT_GT(b->address.segment, run.psp); // in the program's own block
    // The member's far address reaches the member itself.
    b->calls = 0x5A;
    EXPECT_EQ(pc.read_byte(b->object), 0x5A);
    // The resident handler keeps working for whoever raises the interrupt.
    Registers regs{};
    pc.interrupt(0x60, regs);
    // 5Ah was stored in the member directly and the handler added one, so both work on the same
    // live object after the program has ended.
    EXPECT_EQ(b->calls, 0x5B);
}

TEST(Machine, CallToAnAddressWithoutCodeIsAFault) {
    Machine pc;
    // No handler has been bound at 3000:0000, so there is nothing to run when the interrupt goes
    // there.
    pc.set_vector(0x60, {0x0000, 0x3000});
    Registers regs{};
    EXPECT_THROW(pc.interrupt(0x60, regs), MachineFault);
}

TEST(Machine, WaitWithInterruptsDisabledIsAFault) {
    struct Hang final : Program {
        void main(Pc& pc) override {
            // With interrupts off no event could end the halt, so the machine throws instead of
            // waiting forever.
            pc.disable_interrupts();
            pc.halt();
        }
    };
    Machine pc;
    // With a tick waiting, the queue is not empty, so the fault must come from the disabled
    // interrupts; an empty queue would merely stop the run.
    pc.events().tick();
    EXPECT_THROW(pc.run<Hang>("C:\\HANG.COM"), MachineFault);
}

TEST(Machine, EventsAreDeliveredInOrderWithActionsBetween) {
    Machine pc;
    std::vector<uint32_t> seen;
    // tick(2) stands for two separate ticks. The first action runs after both and sees 2, the
    // second after three more and sees 5.
    pc.events().tick(2);
    pc.events().then([&] { seen.push_back(pc.tick_count()); });
    pc.events().tick(3);
    pc.events().then([&] { seen.push_back(pc.tick_count()); });
    struct Sleeper final : Program {
        void main(Pc& pc) override {
            // The program never ends by itself, so the run lasts until the last event and action
            // are done, and its outcome is stopped.
            for (;;)
                pc.halt();
        }
    };
    EXPECT_EQ(pc.run<Sleeper>("C:\\SLEEP.COM").outcome, Outcome::stopped);
    EXPECT_EQ(seen, (std::vector<uint32_t>{2, 5}));
}

} // namespace

namespace {

// A function that the BIOS of a PC has and the model does not serve fails loudly, so that no test
// passes on behaviour no PC shows; a number that no BIOS has comes back unchanged, as from a BIOS
// (the framework's registry query relies on that).
TEST(BiosServices, AFunctionTheModelLacksFailsLoudlyAndOneNoBiosHasComesBackUnchanged) {
    struct Case {
        uint8_t vector;
        uint16_t ax;
        bool modelled_by_a_bios;
    } cases[] = {
        {vec::kKeyboardService, 0x0500, true}, // store a key
        {vec::kKeyboardService, 0x4000, false},
        {vec::kKeyboardService, 0xF7A9, false},
        {vec::kVideo, 0x1300, true}, // write a string
        {vec::kVideo, 0x1A00, true}, // display combination
        {vec::kVideo, 0x4F00, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << int(c.vector) << " " << c.ax);
        Machine m;
        Registers regs{c.ax, 0x1111, 0x2222, 0x3333, 0x4444, 0x5555, 0x6666, 0x7777, 0x8888, 0};
        Registers before = regs;
        if (c.modelled_by_a_bios) {
            EXPECT_THROW(m.interrupt(c.vector, regs), MachineFault);
        } else {
            m.interrupt(c.vector, regs);
            regs.flags = before.flags;
            EXPECT_EQ(regs, before);
        }
    }
}

} // namespace
