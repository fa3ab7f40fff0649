// The registry of resident programs: the chain through the keyboard-service query.
#include "fixture.h"
#include "test_programs.h"

#include "platform/interrupt_numbers.h"
#include "platform/sim/text_program.h"

namespace framework_test {
namespace {

using RegistryTest = MachineTest;
using framework::kRegistryQuery;

// A host-side copy of a record in the machine's memory. It does not follow later changes, so tests
// read the record again after each step.
struct RecordView {
    std::string name;
    uint16_t tag;
    uint8_t entry_byte;
    FarAddress older, newer;
};

// Decodes the record by fixed offsets: name pointer at 0, tag word at 4, entry pointer at 6, older
// link at 10, newer link at 14. A change to the framework's record layout must be matched here.
RecordView read_record(Machine& m, FarAddress at) {
    RecordView r;
    FarAddress name = m.read_far(at);
    // The name is length-prefixed: for ALPHA, byte 0 holds 5 and the characters are at offsets 1
    // to 5.
    for (uint8_t i = 0, n = m.read_byte(name); i < n; ++i)
        r.name += char(m.read_byte(name.plus(uint16_t(1 + i))));
    r.tag = m.read_word(at.plus(4));
    // Follows the entry pointer and fetches the first byte of the code it points to, not a part of
    // the pointer.
    r.entry_byte = m.read_byte(m.read_far(at.plus(6)));
    r.older = m.read_far(at.plus(10));
    r.newer = m.read_far(at.plus(14));
    return r;
}

// The newest registered record, or nil when the chain does not answer.
FarAddress ask(Machine& m) {
    // The query travels through the keyboard-service vector like any other call. A registered
    // program answers by returning the complement of the query in AX and its record's address in
    // ES:DI; any other AX counts as no answer.
    Registers regs{};
    regs.ax = kRegistryQuery;
    m.interrupt(platform::vec::kKeyboardService, regs);
    return regs.ax == uint16_t(~kRegistryQuery) ? FarAddress{regs.di, regs.es} : platform::kNil;
}

TsrOptions named(std::string name) {
    TsrOptions o;
    o.name = std::move(name);
    return o;
}

// A program of the framework that only asks the chain for names, unregistered (its own guard is
// in front of the others and passes the query on). It ends and leaves the answers behind.
class Checker final : public platform::Program {
  public:
    // The answers go into the caller's vector by reference because this object does not outlive
    // its program; the vector must exist until the run is over.
    Checker(std::vector<std::string> names, std::vector<bool>& found)
        : names_(std::move(names)), found_(found) {}
    void main(Pc& pc) override {
        // Only the start-up is done, with neither register_resident nor go_resident, so the
        // program leaves no record and ends when main returns.
        fw.framework_start(pc);
        for (const std::string& n : names_) {
            // name_ has 32 bytes, so a name may have at most 31 characters after the length byte.
            // Characters left from a longer earlier name do no harm, as the length limits the
            // comparison.
            name_[0] = uint8_t(n.size());
            for (size_t i = 0; i < n.size(); ++i)
                name_[1 + i] = uint8_t(n[i]);
            found_.push_back(fw.is_resident(name_));
        }
    }
    framework::Framework fw;

  private:
    uint8_t name_[32] = {};
    std::vector<std::string> names_;
    std::vector<bool>& found_;
};

// Returns one answer per name, in the order given, and checks on the way that asking leaves the
// guarded vectors as they were.
std::vector<bool> check(Machine& m, std::vector<std::string> names) {
    std::vector<bool> found;
    auto before = guarded_vectors(m);
    RunResult run = m.run<Checker>("C:\\CHECK.COM", "", LoadOptions{}, std::move(names), found);
    EXPECT_EQ(run.outcome, Outcome::exited);
    EXPECT_EQ(guarded_vectors(m), before) << "its exit hooks gave its vectors back";
    return found;
}

TEST_F(RegistryTest, FirstProgramFindsNoChainAndRegistersAsItsOnlyRecord) {
    Machine& m = machine();
    EXPECT_TRUE(ask(m).is_nil());
    ASSERT_EQ(m.run<Tsr>("C:\\A.COM", "", LoadOptions{}, named("ALPHA")).outcome,
              Outcome::resident);
    FarAddress a = ask(m);
    ASSERT_FALSE(a.is_nil());
    RecordView r = read_record(m, a);
    EXPECT_EQ(r.name, "ALPHA");
    EXPECT_EQ(r.tag, 0x0400);
    EXPECT_EQ(r.entry_byte, 0xCF) << "no entry given: an IRET";
    EXPECT_TRUE(r.older.is_nil());
    EXPECT_TRUE(r.newer.is_nil());
}

TEST_F(RegistryTest, TwoProgramsChainBothWaysAndUnchainOnRemoval) {
    Machine& m = machine();
    ASSERT_EQ(m.run<Tsr>("C:\\A.COM", "", LoadOptions{}, named("ALPHA")).outcome,
              Outcome::resident);
    FarAddress a = ask(m);
    TsrOptions beta = named("BETA");
    // BETA needs a key of its own so that the chord below opens its pop-up and not ALPHA's.
    beta.hotkey = 0x0820; // Alt-D
    bool removed = false;
    beta.popup = [&](Tsr& t, Pc&, framework::RegisterBlock*) {
        removed = t.fw.remove_from_memory();
    };
    ASSERT_EQ(m.run<Tsr>("C:\\B.COM", "", LoadOptions{}, beta).outcome, Outcome::resident);
    FarAddress b = ask(m);
    EXPECT_NE(a, b);
    EXPECT_EQ(read_record(m, b).name, "BETA");
    // The newcomer points back to the older record, and the older record was updated to point
    // forward to it.
    EXPECT_EQ(read_record(m, b).older, a);
    EXPECT_EQ(read_record(m, a).newer, b);

    // ALPHA is found although BETA is the newest, so the search follows the chain. The comparison
    // is exact: a change of case, a missing last letter or a trailing blank makes another name.
    EXPECT_EQ(check(m, {"ALPHA", "BETA", "GAMMA", "alpha", "ALPH", "BETA "}),
              (std::vector<bool>{true, true, false, false, false, false}));

    m.events().chord({platform::scan::kAlt}, platform::scan::kD);
    m.events().tick(2);
    m.run<TextProgram>("C:\\VIEW.COM", "", LoadOptions{}, TextProgram::Options{});
    EXPECT_TRUE(removed);
    // With BETA gone ALPHA answers again, and its newer link must be cleared or it would point
    // into freed memory.
    EXPECT_EQ(ask(m), a);
    EXPECT_TRUE(read_record(m, a).newer.is_nil());
    EXPECT_TRUE(read_record(m, a).older.is_nil());
}

TEST_F(RegistryTest, SecondCopyFindsTheFirstEndsAndItsExitHooksGiveBackItsVectors) {
    Machine& m = machine();
    ASSERT_EQ(m.run<Tsr>("C:\\A.COM", "", LoadOptions{}, named("ALPHA")).outcome,
              Outcome::resident);
    FarAddress first = ask(m);
    RecordView record = read_record(m, first);
    auto vectors = guarded_vectors(m);
    auto blocks = m.memory_blocks();
    // Tsr::main finds the name through is_resident and ends with code 1 before it registers, so
    // the chain is never touched.
    RunResult second = m.run<Tsr>("C:\\A.COM", "", LoadOptions{}, named("ALPHA"));
    EXPECT_EQ(second.outcome, Outcome::exited);
    EXPECT_EQ(second.exit_code, 1);
    EXPECT_EQ(guarded_vectors(m), vectors);
    // Only the number of blocks is compared, which is enough to show that the second copy left
    // none behind.
    EXPECT_EQ(m.memory_blocks().size(), blocks.size());
    EXPECT_EQ(ask(m), first) << "the first copy still answers";
    RecordView after = read_record(m, first);
    EXPECT_EQ(after.name, record.name);
    EXPECT_TRUE(after.newer.is_nil());
}

TEST_F(RegistryTest, RegisteredProgramAnswersEvenWhileItsKeyboardServiceGuardIsBusy) {
    Machine& m = machine();
    ASSERT_EQ(m.run<Tsr>("C:\\A.COM", "", LoadOptions{}, named("ALPHA")).outcome,
              Outcome::resident);
    FarAddress expected = ask(m);
    FarAddress during{};
    // Queued ahead of the key so that it runs while VIEW is still waiting inside the keyboard
    // service. The query then enters a guard that is already busy and must still be answered.
    m.events().then([&] { during = ask(m); }); // inside a poll of the wait, bit 6 held
    m.events().type("k");
    TextProgram::Options fg;
    fg.reading = TextProgram::Reading::bios_read_extended;
    m.run<TextProgram>("C:\\VIEW.COM", "", LoadOptions{}, fg);
    EXPECT_EQ(during, expected);
}

} // namespace
} // namespace framework_test
