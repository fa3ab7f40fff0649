// Going resident with the memory the program needs; removal, refused and done; ending inside a
// pop-up.
#include "fixture.h"
#include "test_programs.h"

#include "platform/interrupt_numbers.h"
#include "platform/sim/text_program.h"

namespace framework_test {
namespace {

using ResidencyTest = MachineTest;
namespace vec = platform::vec;

TEST_F(ResidencyTest, KeepsTheParagraphsFromThePspToTheOneHoldingTheHeapTop) {
    struct Case {
        // The count is the paragraph holding the heap top, minus the PSP segment, plus 1.
        // 2345:0007 lies in paragraph 0x2345, so 0x2345 - 0x1000 + 1 = 0x1346. Offset 0x0010 moves
        // into the next paragraph, and 1FFF:00FF lies in 0x1FFF + 0xF = 0x200E, giving 0x100F.
        FarAddress heap_top;
        uint16_t paragraphs;
    } cases[] = {
        {{0x0007, 0x2345}, 0x1346}, {{0x0010, 0x2345}, 0x1347}, {{0x00FF, 0x1FFF}, 0x100F}};
    for (const Case& c : cases) {
        Machine m(config_);
        TsrOptions options;
        // Set in the hook because go_resident follows directly after it, so nothing in Tsr::main
        // moves the heap top again.
        options.before_resident = [&](Tsr&, Pc&) { m.set_heap_top(c.heap_top); };
        LoadOptions load;
        // The expected counts are worked out for this PSP segment, so the load address is fixed
        // and checked below.
        load.at_segment = 0x1000;
        load.heap_paragraphs = 0x1400;
        RunResult run = m.run<Tsr>("C:\\TSR.COM", "", load, options);
        ASSERT_EQ(run.outcome, Outcome::resident);
        ASSERT_EQ(run.psp, 0x1000);
        // Stays 0 when the program has no block at its PSP, which then fails the comparison.
        uint16_t kept = 0;
        for (const MemoryBlock& b : m.memory_blocks())
            if (b.segment == run.psp) kept = b.paragraphs;
        EXPECT_EQ(kept, c.paragraphs) << std::hex << c.heap_top.segment << ":" << c.heap_top.offset;
    }
}

TEST_F(ResidencyTest, GoingResidentPutsBackTheVectorsTheRunTimeTookAtStart) {
    Machine& m = machine();
    constexpr uint8_t kRunTime[] = {vec::kDivideError, vec::kNmi, vec::kCtrlC,
                                    vec::kCoprocessorError};
    std::map<uint8_t, FarAddress> before, during;
    for (uint8_t n : kRunTime)
        before[n] = m.vector(n);
    TsrOptions options;
    // Taken while the program is still starting; after the run the vectors are already back.
    options.before_resident = [&](Tsr&, Pc&) {
        for (uint8_t n : kRunTime)
            during[n] = m.vector(n);
    };
    ASSERT_EQ(m.run<Tsr>("C:\\TSR.COM", "", LoadOptions{}, options).outcome, Outcome::resident);
    for (uint8_t n : kRunTime) {
        // Without this check the next one would also pass if the run-time had never taken the
        // vectors.
        EXPECT_NE(during[n], before[n]) << "the run-time's own handler while it starts, " << int(n);
        EXPECT_EQ(m.vector(n), before[n]) << int(n);
    }
}

// A resident program loaded later that takes over one vector and passes calls on.
class Later final : public platform::Program {
  public:
    explicit Later(uint8_t number) : number_(number) {}
    void main(Pc& pc) override {
        pc_ = &pc;
        // The old vector must be read before it is replaced, otherwise the handler would call
        // itself.
        previous = int21::get_vector(pc, number_);
        int21::set_vector(pc, number_, pc.bind_handler(handler, this));
        keep(pc);
    }
    // Public so that a test can put it back into the vector table and so play this program's
    // departure.
    FarAddress previous{};

  private:
    // Bound as a plain function with the object as its context. Calls arrive long after main has
    // ended, hence the stored pc_.
    static void handler(void* self, Registers& regs) {
        auto& l = *static_cast<Later*>(self);
        l.pc_->call_handler(l.previous, regs);
    }
    Pc* pc_ = nullptr;
    uint8_t number_;
};

struct HeldVector {
    const char* name;
    uint8_t number;
};

// Runs once for each guarded vector, because a single one held by a later program must be enough
// to refuse the removal.
class RemovalRefused : public MachineTest, public ::testing::WithParamInterface<HeldVector> {};

TEST_P(RemovalRefused, WhileALaterProgramHoldsAVectorThenEverythingGoesBack) {
    Machine& m = machine();
    write_file("DATA", "x");
    auto before = guarded_vectors(m);
    std::vector<bool> results;
    TsrOptions options;
    // Handles 0 to 4 are the standard devices, so the first file opened gets 5. It stays open on
    // purpose, so that a refused removal must keep it and a completed one must close it.
    options.before_resident = [&](Tsr&, Pc& pc) { ASSERT_EQ(open_file(pc, "C:\\DATA").ax, 5); };
    options.popup = [&](Tsr& t, Pc&, framework::RegisterBlock*) {
        results.push_back(t.fw.remove_from_memory());
    };
    RunResult tsr = m.run<Tsr>("C:\\TSR.COM", "", LoadOptions{}, options);
    ASSERT_EQ(tsr.outcome, Outcome::resident);
    RunResult later = m.run<Later>("C:\\LATER.COM", "", LoadOptions{}, GetParam().number);
    ASSERT_EQ(later.outcome, Outcome::resident);
    // The state with Later in front; a refused removal must leave exactly this and not hand back
    // some of the vectors.
    auto held = guarded_vectors(m);

    alt_space(m.events());
    m.events().tick(2);
    // Runs between the two pop-ups, while the foreground program is active, so it sees the state
    // the first attempt left.
    m.events().then([&] {
        EXPECT_EQ(results, std::vector<bool>{false});
        EXPECT_EQ(guarded_vectors(m), held) << "nothing changed";
        EXPECT_TRUE(m.handle_open(tsr.psp, 5));
        // Puts back the vector Later saved, which is the guard's. The program owns all its vectors
        // again and the next attempt can succeed.
        m.set_vector(GetParam().number, m.program<Later>(later.psp)->previous); // it leaves
    });
    alt_space(m.events());
    m.events().tick(2);
    m.events().then([&] {
        EXPECT_EQ(results, (std::vector<bool>{false, true}));
        EXPECT_EQ(guarded_vectors(m), before);
        // Covers the 20 entries of a standard handle table, including handle 5 from above.
        for (uint16_t h = 0; h < 20; ++h)
            EXPECT_FALSE(m.handle_open(tsr.psp, h)) << h;
        for (const MemoryBlock& b : m.memory_blocks())
            EXPECT_NE(b.owner, tsr.psp);
    });
    // The third chord finds no guard, so it adds no result and reaches VIEW as 0x3920.
    alt_space(m.events()); // an ordinary key now
    RunResult fg = m.run<TextProgram>("C:\\VIEW.COM", "", LoadOptions{}, TextProgram::Options{});
    EXPECT_EQ(results.size(), 2u);
    EXPECT_EQ(m.program<TextProgram>(fg.psp)->keys(), std::vector<uint16_t>{0x3920});
    EXPECT_EQ(m.program<Tsr>(tsr.psp), nullptr) << "its object went with its block";
}

// The numbers are the same seven that guarded_vectors reads; a vector added to the guards belongs
// in both lists. The name becomes the suffix of the test's name.
INSTANTIATE_TEST_SUITE_P(Vectors, RemovalRefused,
                         ::testing::Values(HeldVector{"Timer", 0x08}, HeldVector{"Keyboard", 0x09},
                                           HeldVector{"Disk", 0x13},
                                           HeldVector{"KeyboardService", 0x16},
                                           HeldVector{"AbsoluteRead", 0x25},
                                           HeldVector{"AbsoluteWrite", 0x26},
                                           HeldVector{"DosIdle", 0x28}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ResidencyTest, EndingInsideAPopupOnItsOwnStackRemovesTheProgramAndResumesTheInterrupted) {
    struct Case {
        bool later_holds_a_vector;
    } cases[] = {{false}, {true}};
    for (const Case& c : cases) {
        Machine m(config_);
        auto before = guarded_vectors(m);
        TsrOptions options;
        // Own stack is what lets the framework recognise the ending; the next test shows the same
        // ending on the start-up stack.
        options.own_stack = true;
        // Ends the program from inside its pop-up, while VIEW is interrupted. VIEW must carry on
        // and still get its keys.
        options.popup = [](Tsr&, Pc& pc, framework::RegisterBlock*) { pc.terminate(0); };
        RunResult tsr = m.run<Tsr>("C:\\TSR.COM", "", LoadOptions{}, options);
        // Later takes vector 0x28, so the removal has to be refused and the program stays in
        // memory.
        if (c.later_holds_a_vector) m.run<Later>("C:\\LATER.COM", "", LoadOptions{}, uint8_t(0x28));
        alt_space(m.events());
        m.events().tick(2);
        alt_space(m.events()); // an ordinary key either way
        m.events().type("z");
        RunResult fg =
            m.run<TextProgram>("C:\\VIEW.COM", "", LoadOptions{}, TextProgram::Options{});
        SCOPED_TRACE(c.later_holds_a_vector ? "refused" : "removed");
        // The first chord opened the pop-up and was swallowed. The second arrives as 0x3920
        // whether or not the program is gone, followed by z as 0x2C7A.
        EXPECT_EQ(m.program<TextProgram>(fg.psp)->keys(), (std::vector<uint16_t>{0x3920, 0x2C7A}));
        EXPECT_EQ(m.program<Tsr>(tsr.psp) != nullptr, c.later_holds_a_vector);
        if (!c.later_holds_a_vector) {
            EXPECT_EQ(guarded_vectors(m), before);
        }
    }
}

TEST_F(ResidencyTest, EndingInsideAPopupOnTheStartUpStackIsNotRecognisedAndDosWouldCrash) {
    TsrOptions options;
    options.popup = [](Tsr&, Pc& pc, framework::RegisterBlock*) { pc.terminate(0); };
    Machine& m = machine();
    m.run<Tsr>("C:\\TSR.COM", "", LoadOptions{}, options);
    alt_space(m.events());
    m.events().tick(2);
    // The fault comes out of the foreground run because that is when the queued chord opens the
    // pop-up.
    EXPECT_THROW(m.run<TextProgram>("C:\\VIEW.COM", "", LoadOptions{}, TextProgram::Options{}),
                 MachineFault);
}

TEST_F(ResidencyTest, GoingResidentFailsWhenDosCannotKeepTheMemory) {
    TsrOptions options;
    // Starts as true because a go_resident that worked would not come back to assign it, and the
    // check below would then fail.
    bool resident_result = true;
    options.before_resident = [&](Tsr& t, Pc&) {
        machine().set_heap_top({0, 0xA800}); // beyond the memory DOS hands out
        // Called here to capture its result. Tsr::main calls it again after the hook, fails the
        // same way and goes on to its final terminate(1).
        resident_result = t.fw.go_resident();
    };
    RunResult run = machine().run<Tsr>("C:\\TSR.COM", "", LoadOptions{}, options);
    EXPECT_FALSE(resident_result);
    EXPECT_EQ(run.outcome, Outcome::exited) << "it went on and ended";
}

} // namespace
} // namespace framework_test
