// DOS as programs meet it: InDOS, versions, PSP and environment, memory blocks, ending and
// staying resident, the run-time's exit hooks, the console.
#include "platform/sim/machine.h"

#include "platform/dos_functions.h"
#include "platform/interrupt_numbers.h"
#include "platform/psp.h"
#include "platform/scan_codes.h"

#include <gtest/gtest.h>

#include <functional>

using namespace platform;
using namespace platform::sim;

namespace {

// Runs small programs on a simulated PC and checks what the simulated DOS does for them. Each test
// builds a Machine and hands run() a lambda, which becomes the main of a Body. The lambda calls
// INT 21h through dos(), which puts the function number in AH and gives back the registers as DOS
// left them. Checks made inside the lambda see the live process; those made after run() returns
// see what its ending did to memory, handles, vectors and the current PSP.
struct Body final : Program {
    explicit Body(std::function<void(Pc&, Body&)> f) : f(std::move(f)) {}
    void main(Pc& pc) override { f(pc, *this); }
    std::function<void(Pc&, Body&)> f;
    // Text whose address goes to DOS is first copied here, into the program object, so that
    // pc.far_address_of can give a segment and offset for it.
    uint8_t buffer[256] = {};
};

// Takes regs by value, so the caller's set stays as it was and can be changed and used again, as
// set_psp is below. AH is overwritten here, so of a caller's ax just AL counts: with(9) for kExit
// means exit code 9.
Registers dos(Pc& pc, uint8_t function, Registers regs = {}) {
    regs.set_ah(function);
    pc.interrupt(vec::kDos, regs);
    return regs;
}

RunResult run(Machine& m, std::function<void(Pc&, Body&)> f, std::string_view tail = {},
              std::string_view path = "C:\\TEST.COM") {
    return m.run<Body>(path, tail, LoadOptions{}, std::move(f));
}

Registers with(uint16_t ax, uint16_t dx = 0, uint16_t ds = 0) {
    Registers r{};
    r.ax = ax;
    r.dx = dx;
    r.ds = ds;
    return r;
}

MachineConfig with_dos(DosVersion v) {
    MachineConfig c;
    c.dos = v;
    return c;
}

TEST(DosProcess, InDosIsRaisedForTheLengthOfEveryCall) {
    Machine m;
    // The printer handler is a lambda without captures, so it reaches the machine and the list
    // through these static pointers. They are set afresh each time the test runs, since both
    // targets are locals.
    static Machine* machine;
    machine = &m;
    std::vector<uint8_t> seen;
    static std::vector<uint8_t>* out;
    out = &seen;
    run(m, [](Pc& pc, Body& b) {
        // A printer handler of its own notes InDOS while DOS prints through it.
        FarAddress printer = pc.bind_handler(
            [](void*, Registers&) { out->push_back(machine->read_byte(machine->indos_address())); },
            nullptr);
        // An interrupt's vector is a four-byte far address at 0000:number*4, so this store alone
        // puts the handler in place.
        pc.write_far({vec::kPrinter * 4, 0}, printer);
        out->push_back(machine->read_byte(machine->indos_address()));
        b.buffer[0] = 'p';
        FarAddress text = pc.far_address_of(b.buffer);
        Registers write{};
        write.bx = dos_value::kStandardPrinter;
        write.cx = 1;
        write.dx = text.offset;
        write.ds = text.segment;
        dos(pc, dos_fn::kWrite, write);
        out->push_back(machine->read_byte(machine->indos_address()));
    });
    // Before, during and after the call. The 1 is pushed by the handler while kWrite is still
    // running, once for the one byte written.
    EXPECT_EQ(seen, (std::vector<uint8_t>{0, 1, 0}));
}

TEST(DosProcess, VersionAndWhereItKeepsItsBytes) {
    // AX comes back with the major number in AL and the minor in AH: 3.30 gives 1E03h, as 1Eh is
    // 30. DOS 1.25 answers 0. The last field is the distance from the InDOS byte to the critical
    // error byte, which follows it in 2.11 and comes just before it in the other rows.
    struct Case {
        DosVersion v;
        uint16_t ax;
        int critical_from_indos;
    } cases[] = {{{1, 25}, 0x0000, -1},
                 {{2, 11}, 0x0B02, +1},
                 {{3, 30}, 0x1E03, -1},
                 {{4, 0}, 0x0004, -1},
                 {{5, 0}, 0x0005, -1}};
    for (const Case& c : cases) {
        Machine m(with_dos(c.v));
        Registers version{}, indos{};
        run(m, [&](Pc& pc, Body&) {
            version = dos(pc, dos_fn::kVersion);
            indos = dos(pc, dos_fn::kInDosAddress);
        });
        EXPECT_EQ(version.ax, c.ax) << int(c.v.major);
        EXPECT_EQ((FarAddress{indos.bx, indos.es}), m.indos_address());
        EXPECT_EQ(int(m.critical_error_address().offset) - int(m.indos_address().offset),
                  c.critical_from_indos);
    }
    // In DOS 3.0 the two bytes are not neighbours: the critical error byte lies 1AAh below InDOS,
    // here at 2CEh - 1AAh = 124h.
    MachineConfig other = with_dos({3, 0});
    other.indos_offset = 0x02CE;
    EXPECT_EQ(Machine(other).critical_error_address().offset, 0x02CE - 0x01AA);
    // An offset of 0 is not used as an address to subtract from, which would wrap to FE56h; the
    // byte is then expected at 19Bh.
    other.indos_offset = 0;
    EXPECT_EQ(Machine(other).critical_error_address().offset, 0x019B);
}

TEST(DosProcess, PspHoldsTheCommandTailTheParentAndTheProgramPathFromDos3On) {
    for (DosVersion v : {DosVersion{2, 11}, DosVersion{3, 30}}) {
        Machine m(with_dos(v));
        std::string tail, path;
        uint16_t psp = 0, parent = 0;
        FarAddress dta{};
        RunResult r = run(
            m,
            [&](Pc& pc, Body&) {
                psp = dos(pc, dos_fn::kGetPsp).bx;
                EXPECT_EQ(dos(pc, dos_fn::kGetPspAlias).bx, psp);
                uint8_t bytes[128];
                tail.assign(reinterpret_cast<char*>(bytes),
                            psp::read_command_tail(pc, psp, bytes, 128));
                path.assign(reinterpret_cast<char*>(bytes),
                            psp::read_program_path(pc, psp, bytes, 128));
                parent = pc.read_word({psp::kParent, psp});
                Registers d = dos(pc, dos_fn::kGetDta);
                dta = {d.bx, d.es};
                // The tail is stored as a count byte, the text and a carriage return. The 16
                // characters checked below put the return 17 bytes after the count.
                EXPECT_EQ(pc.read_byte({uint16_t(psp::kCommandTail + 1 + tail.size()), psp}), '\r');
            },
            "WORDS.DIC extra", "C:\\zant.exe");
        EXPECT_EQ(psp, r.psp);
        // The tail was passed without a leading space, and the PSP holds it with one.
        EXPECT_EQ(tail, " WORDS.DIC extra");
        // The path was given in lower case and is kept in capitals. For 2.11 the read yields
        // length 0, so the string is empty.
        EXPECT_EQ(path, v.major >= 3 ? "C:\\ZANT.EXE" : "");
        EXPECT_EQ(parent, m.shell_psp());
        // A program starts with its DTA at offset 80h of its PSP, over the command tail, so a tail
        // must be read before DOS writes to the default DTA.
        EXPECT_EQ(dta, (FarAddress{0x80, r.psp}));
        EXPECT_EQ(m.current_psp(), m.shell_psp()) << "back to the shell after the end";
    }
}

TEST(DosProcess, BreakStateAndCurrentPspAreSetAndRead) {
    Machine m;
    run(m, [](Pc& pc, Body&) {
        Registers on{};
        on.set_al(dos_value::kSetBreak);
        on.set_dl(1);
        dos(pc, dos_fn::kBreak, on);
        // Zeroed registers leave AL at 0, which makes the same function a query; the state comes
        // back in DL.
        Registers get{};
        EXPECT_EQ(dos(pc, dos_fn::kBreak, get).dl(), 1);
        uint16_t own = dos(pc, dos_fn::kGetPsp).bx;
        Registers set_psp{};
        set_psp.bx = 0x1234;
        dos(pc, dos_fn::kSetPsp, set_psp);
        EXPECT_EQ(dos(pc, dos_fn::kGetPsp).bx, 0x1234);
        set_psp.bx = own; // DOS ends the current process: put its own back first
        dos(pc, dos_fn::kSetPsp, set_psp);
    });
    // The break state belongs to the machine and not to the process, so it outlives the program
    // that set it.
    EXPECT_TRUE(m.break_checking());
}

TEST(DosProcess, MemoryBlocksAreAllocatedResizedFreedAndGoWithTheirOwner) {
    Machine m;
    uint16_t block = 0;
    RunResult r = run(m, [&](Pc& pc, Body&) {
        Registers a{};
        // Sizes are in paragraphs of 16 bytes: 100h is 4 KiB, cut to 80h or 2 KiB by the resize
        // below.
        a.bx = 0x100;
        Registers got = dos(pc, dos_fn::kAllocate, a);
        // A failed ASSERT returns from this lambda alone: the program then ends and the checks
        // after run() still take place.
        ASSERT_FALSE(got.carry());
        block = got.ax;
        Registers resize{};
        resize.es = block;
        resize.bx = 0x80;
        EXPECT_FALSE(dos(pc, dos_fn::kResize, resize).carry());
        Registers too_much{};
        // FFFFh paragraphs are nearly 1 MiB, more than DOS can have free. The refusal sets carry,
        // puts the error in AX and the largest size available in BX, here more than 1000h
        // paragraphs or 64 KiB.
        too_much.bx = 0xFFFF;
        Registers refused = dos(pc, dos_fn::kAllocate, too_much);
        EXPECT_TRUE(refused.carry());
        EXPECT_EQ(refused.ax, dos_error::kInsufficientMemory);
        EXPECT_GT(refused.bx, 0x1000) << "the largest block there is";
        Registers bad{};
        // One paragraph past the start of a block is not the start of any, so freeing it is an
        // error and the block stays allocated.
        bad.es = uint16_t(block + 1);
        EXPECT_EQ(dos(pc, dos_fn::kFree, bad).ax, dos_error::kInvalidBlock);
    });
    // The program never freed its block, so its release here comes from the owner's ending.
    for (const MemoryBlock& b : m.memory_blocks())
        EXPECT_NE(b.owner, r.psp) << "freed when it ended";
}

TEST(DosProcess, ExitHooksRunLastAddedFirstAtTheOrdinaryEndOnly) {
    static std::vector<int> order;
    // The hook's pointer argument carries a small number and not an address, so the list shows
    // which hook ran and when.
    auto hook = [](void* n) { order.push_back(int(reinterpret_cast<intptr_t>(n))); };
    // The first two ends pass through the run-time, which runs the hooks; the last two go straight
    // to DOS and skip them. For kKeep, AL is the exit code, 3, and DX the paragraphs to keep,
    // 100h.
    struct Case {
        const char* how;
        std::function<void(Pc&)> end;
        std::vector<int> hooks_run;
        Outcome outcome;
        uint8_t code;
    } cases[] = {
        {"main returns", [](Pc&) {}, {2, 1}, Outcome::exited, 0},
        {"terminate", [](Pc& pc) { pc.terminate(7); }, {2, 1}, Outcome::exited, 7},
        {"DOS exit", [](Pc& pc) { dos(pc, dos_fn::kExit, with(9)); }, {}, Outcome::exited, 9},
        {"keep", [](Pc& pc) { dos(pc, dos_fn::kKeep, with(3, 0x100)); }, {}, Outcome::resident, 3},
    };
    for (const Case& c : cases) {
        order.clear();
        Machine m;
        FarAddress divide_before = m.vector(vec::kDivideError);
        RunResult r = run(m, [&](Pc& pc, Body&) {
            // Vector 0, the divide error, lies at 0000:0000. It already differs from the value
            // saved at startup, because the run-time has taken it over before main begins.
            EXPECT_NE(pc.startup_vector(vec::kDivideError), pc.read_far({0, 0}))
                << "the run-time's own";
            pc.add_exit_hook(hook, reinterpret_cast<void*>(1));
            pc.add_exit_hook(hook, reinterpret_cast<void*>(2));
            c.end(pc);
        });
        EXPECT_EQ(order, c.hooks_run) << c.how;
        EXPECT_EQ(r.outcome, c.outcome) << c.how;
        EXPECT_EQ(r.exit_code, c.code) << c.how;
        // The vectors are checked for the ends that run the hooks; nothing is claimed about them
        // after a direct DOS exit or keep.
        if (!c.hooks_run.empty()) {
            EXPECT_EQ(m.vector(vec::kDivideError), divide_before) << "the run-time's vectors back";
        }
    }
}

TEST(DosProcess, EndingClosesHandlesKeepingLeavesThemOpen) {
    for (bool stays : {false, true}) {
        Machine m;
        RunResult r = run(m, [&](Pc& pc, Body& b) {
            const char name[] = "NUL";
            // sizeof counts the closing zero, which must be copied too: DOS reads the name up to
            // it.
            for (size_t i = 0; i < sizeof name; ++i)
                b.buffer[i] = uint8_t(name[i]);
            FarAddress at = pc.far_address_of(b.buffer);
            Registers open{};
            open.dx = at.offset;
            open.ds = at.segment;
            // Handles 0 to 4 are the standard ones, so the first file opened gets 5.
            EXPECT_EQ(dos(pc, dos_fn::kOpen, open).ax, 5);
            if (stays) dos(pc, dos_fn::kKeep, with(0, 0x40));
        });
        EXPECT_EQ(m.handle_open(r.psp, 5), stays);
        size_t kept = 0;
        // The program's own block is the one that starts at its PSP. Without such a block kept
        // stays 0, as after an ordinary end; after kKeep it has the 40h paragraphs asked for in
        // DX.
        for (const MemoryBlock& b : m.memory_blocks())
            if (b.owner == r.psp && b.segment == r.psp) kept = b.paragraphs;
        EXPECT_EQ(kept, stays ? 0x40u : 0u);
    }
}

TEST(DosProcess, ConsoleOutputIsKeptAndShownAndConsoleInputWaitsThroughTheIdleInterrupt) {
    Machine m;
    static int idle_calls;
    idle_calls = 0;
    // Queued before the run and delivered while the program waits for input: a, b, Backspace, c
    // and Enter, which leaves "ac" in the line.
    m.events().type("ab");
    m.events().press(scan::kBackspace);
    m.events().type("c\r");
    std::string line;
    run(m, [&](Pc& pc, Body& b) {
        pc.write_far({vec::kDosIdle * 4, 0},
                     pc.bind_handler([](void*, Registers&) { ++idle_calls; }, nullptr));
        // kPrintString stops at the dollar sign and does not print it.
        const char text[] = "Hello$";
        for (size_t i = 0; i < sizeof text; ++i)
            b.buffer[i] = uint8_t(text[i]);
        FarAddress at = pc.far_address_of(b.buffer);
        dos(pc, dos_fn::kPrintString, with(0, at.offset, at.segment));
        dos(pc, dos_fn::kDisplayCharacter, with(0, '!'));
        // The line buffer starts with its capacity, then the count DOS fills in, then the text
        // from byte 2. Reusing the buffer is fine here because "Hello$" has already been printed.
        b.buffer[0] = 20; // room for the line
        dos(pc, dos_fn::kReadLine, with(0, at.offset, at.segment));
        // The count leaves out the carriage return, so it is 2 for "ac".
        line.assign(reinterpret_cast<char*>(b.buffer + 2), b.buffer[1]);
    });
    EXPECT_EQ(line, "ac");
    EXPECT_EQ(m.console_output().substr(0, 6), "Hello!");
    EXPECT_EQ(m.row_text(0).substr(0, 8), "Hello!ac");
    EXPECT_GT(idle_calls, 0);
}

} // namespace
