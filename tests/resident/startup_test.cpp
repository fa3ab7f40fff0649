// Start-up and its refusals, the second copy, and removal with ^D, refused while a later program
// holds one of ZANT's vectors.
#include "zant_test.h"

#include "apps/load_zant.h"
#include "platform/int21.h"
#include "platform/interrupt_numbers.h"
#include "platform/program.h"
#include "resident/zant.h"

namespace zant_test {
namespace {

namespace sim = platform::sim;
namespace int21 = platform::int21;
using platform::FarAddress;
using platform::Registers;

// Both texts are compared with the console output byte for byte, hence their CP866 form. The
// banner carries its own line break, and what follows it, an installed message or a refusal, is
// expected without one.
const std::string kBanner = cp866("ZANT 3.2 - англо-русский словарь в памяти") + "\r\n";
const std::string kInstalled = cp866("ZANT загружен, для вызова нажмите Alt-пробел.");

// A resident program loaded after ZANT that takes one vector over, passing every call on.
class LaterResident final : public platform::Program {
  public:
    // The number comes from load_later(), so one class can take over whichever vector a test asks
    // for.
    explicit LaterResident(uint8_t number) : number_(number) {}
    void main(platform::Pc& pc) override {
        pc_ = &pc;
        // The old vector has to be read before the new one is set: pass_on() calls it, and a test
        // later puts it back through previous().
        previous_ = int21::get_vector(pc, number_);
        int21::set_vector(pc, number_, pc.bind_handler(pass_on, this));
        // Keeps everything from the PSP through the paragraph of the heap top; the + 1 counts that
        // last paragraph. With the PSP at 2000h and the heap top in segment 2010h, 11h paragraphs
        // stay resident.
        int21::keep(pc, 0, uint16_t(pc.heap_top().segment - int21::get_psp(pc) + 1));
    }
    FarAddress previous() const { return previous_; }

  private:
    // Static, with the object handed over as the context that bind_handler() was given. The
    // caller's registers go on by reference, so whatever the earlier handler returns in them
    // reaches the caller.
    static void pass_on(void* context, Registers& regs) {
        auto& self = *static_cast<LaterResident*>(context);
        self.pc_->call_handler(self.previous_, regs);
    }
    uint8_t number_;
    platform::Pc* pc_ = nullptr;
    FarAddress previous_{};
};

// The vectors whose state before and after a test is compared. Ctrl-Break is not among them; the
// installation test checks it by itself.
constexpr uint8_t kGuarded[] = {0x08, 0x09, 0x13, 0x16, 0x25, 0x26, 0x28};

// The addresses come in the order of kGuarded, so two snapshots are equal only if each of these
// vectors points where it did before.
std::vector<FarAddress> vectors(sim::Machine& pc) {
    std::vector<FarAddress> found;
    for (uint8_t number : kGuarded)
        found.push_back(pc.vector(number));
    return found;
}

// Only the first word of the command tail, "FIVE", becomes the dictionary's name. Both vectors are
// read before the start: the keyboard service must have changed afterwards, Ctrl-Break must not.
TEST_F(ZantTest, InstallsWithItsMessages) {
    make_dictionary("five", "FIVE");
    FarAddress ctrl_break = pc().vector(platform::vec::kCtrlBreak);
    FarAddress keyboard_service = pc().vector(platform::vec::kKeyboardService);
    sim::RunResult result = session().start_zant("FIVE extra words");
    EXPECT_EQ(result.outcome, sim::Outcome::resident);
    EXPECT_EQ(pc().console_output(), kBanner + kInstalled);
    EXPECT_TRUE(pc().vector(platform::vec::kCtrlBreak) == ctrl_break);
    EXPECT_FALSE(pc().vector(platform::vec::kKeyboardService) == keyboard_service);
    // The dictionary waits for the first pop-up.
    EXPECT_FALSE(session().zant()->dictionary().loaded());
    EXPECT_EQ(
        std::string(reinterpret_cast<const char*>(session().zant()->dictionary().name().data()),
                    session().zant()->dictionary().name().length()),
        "FIVE");
}

// The second copy prints the same two texts as a first start, so only its exit code 1, the
// unchanged vectors and the memory blocks tell that it did not stay.
TEST_F(ZantTest, SecondCopyRefusesAndChangesNothing) {
    make_dictionary("five", "FIVE");
    make_dictionary("words", "WORDS");
    start("FIVE", {""});
    std::vector<FarAddress> before = vectors(pc());
    size_t blocks = pc().memory_blocks().size();
    // Without this the first copy's messages would still stand before those of the second.
    pc().clear_console_output();
    sim::RunResult second = apps::load_zant(pc(), "WORDS");
    EXPECT_EQ(second.outcome, sim::Outcome::exited);
    EXPECT_EQ(second.exit_code, 1);
    EXPECT_EQ(pc().console_output(), kBanner + kInstalled);
    EXPECT_TRUE(vectors(pc()) == before);
    // Adds up comparisons, each true counting 1. The list of blocks may grow by one, but no block
    // may belong to the second copy's PSP.
    size_t owned_by_second = 0;
    for (const sim::MemoryBlock& block : pc().memory_blocks())
        owned_by_second += block.owner == second.psp;
    EXPECT_EQ(owned_by_second, 0u);
    EXPECT_LE(pc().memory_blocks().size(), blocks + 1);
    // The window still lists "five", the content of the first copy's dictionary and not of WORDS.
    session().key("Alt-Space");
    session().then([&] { EXPECT_EQ(cells(2, 0, 6), "│ five"); });
    session().run();
}

TEST_F(ZantTest, RefusesAfterSidekick) {
    std::vector<FarAddress> before = vectors(pc());
    FarAddress timer = pc().vector(platform::vec::kTimer);
    const char kSignature[] = "SKBI";
    for (uint16_t i = 0; i < 4; ++i)
        pc().write_byte({uint16_t(timer.offset - 4 + i), timer.segment}, uint8_t(kSignature[i]));
    sim::RunResult result = session().start_zant("");
    EXPECT_EQ(result.outcome, sim::Outcome::exited);
    EXPECT_EQ(result.exit_code, 1);
    EXPECT_EQ(pc().console_output(), kBanner + cp866("Не может загружаться после SideKick!"));
    EXPECT_TRUE(vectors(pc()) == before);
}

TEST_F(ZantTest, DosOlderThanTwoEndsWithoutAWord) {
    // Has to come before the first call of session() or pc(), since the session is built from
    // config_ just once.
    config_.dos = {1, 25};
    sim::RunResult result = session().start_zant("");
    EXPECT_EQ(result.outcome, sim::Outcome::exited);
    EXPECT_EQ(result.exit_code, 1);
    EXPECT_EQ(pc().console_output(), "");
}

class Removal : public ZantTest {
  protected:
    // The snapshot is taken before ZANT starts, so equality with it after removal means that its
    // hooks are gone. Cursor column 3 lies on the "o" of "house", the word the window then looks
    // up.
    void SetUp() override {
        ZantTest::SetUp();
        make_dictionary("words", "WORDS");
        before_ = vectors(pc());
        start("WORDS", {"a house"}, 0, 3);
    }
    sim::RunResult load_later(uint8_t number) {
        return pc().run<LaterResident>("C:\\LATER.COM", "", sim::LoadOptions{}, number);
    }
    // Compares block owners with zant_psp_, so a test must have set that first, in a step run
    // while the window is open.
    bool zant_owns_memory() {
        for (const sim::MemoryBlock& block : pc().memory_blocks())
            if (block.owner == zant_psp_) return true;
        return false;
    }
    std::vector<FarAddress> before_;
    uint16_t zant_psp_ = 0;
};

TEST_F(Removal, CtrlDRemovesZant) {
    zant_psp_ = pc().current_psp();
    session().key("Alt-Space");
    session().then([&] { zant_psp_ = pc().current_psp(); });
    session().key("Ctrl-D");
    session().then([&] {
        EXPECT_EQ(row(0), "a house");
        EXPECT_TRUE(vectors(pc()) == before_);
        EXPECT_FALSE(zant_owns_memory());
    });
    // Alt-Space is an ordinary key now.
    session().key("Alt-Space");
    // The key now reaches the foreground program, which receives a space.
    session().then([&] { EXPECT_EQ(typed(), " "); });
    session().run();
}

struct HeldVector {
    const char* name;
    uint8_t number;
};

// Each case loads a LaterResident on top of ZANT, so previous() is the handler that ZANT had
// installed. The first Ctrl-D must leave the vector alone; the second comes after previous() has
// been put back, and succeeds although the later program itself stays in memory.
class RemovalRefused : public Removal, public testing::WithParamInterface<HeldVector> {};

// Refused with its message while the later program holds the vector; ZANT keeps working, its
// typing hook included, and is removed once the vector is given back.
TEST_P(RemovalRefused, UntilTheLaterProgramLetsGo) {
    sim::RunResult later = load_later(GetParam().number);
    ASSERT_EQ(later.outcome, sim::Outcome::resident);
    FarAddress held = pc().vector(GetParam().number);
    session().key("Alt-Space");
    session().then([&] { zant_psp_ = pc().current_psp(); });
    session().key("Ctrl-D");
    session().then([&] {
        EXPECT_EQ(row(14), " Невозможно сейчас удалить ZANT 3.2");
        EXPECT_EQ(pc().tones().size(), 1u);
        EXPECT_TRUE(pc().vector(GetParam().number) == held);
    });
    // Esc takes away the message but not the window, as Ctrl-Enter still types the headword.
    session().key("Esc");
    session().key("Ctrl-Enter");
    session().then([&] {
        EXPECT_EQ(typed(), "house");
        EXPECT_TRUE(zant_owns_memory());
        EXPECT_TRUE(pc().vector(GetParam().number) == held);
        // The later program leaves: its vector goes back to what it found.
        pc().set_vector(GetParam().number, pc().program<LaterResident>(later.psp)->previous());
    });
    session().key("Alt-Space");
    session().key("Ctrl-D");
    session().then([&] {
        EXPECT_EQ(row(0), "a house");
        EXPECT_FALSE(zant_owns_memory());
        EXPECT_TRUE(vectors(pc()) == before_);
    });
    session().run();
}

INSTANTIATE_TEST_SUITE_P(Table, RemovalRefused,
                         testing::Values(HeldVector{"Timer", 0x08}, HeldVector{"Keyboard", 0x09},
                                         HeldVector{"KeyboardService", 0x16},
                                         HeldVector{"DosIdle", 0x28}),
                         [](const testing::TestParamInfo<HeldVector>& info) {
                             // Becomes part of the test's name, for which GoogleTest accepts only
                             // letters, digits and underscores, and no duplicates.
                             return std::string(info.param.name);
                         });

} // namespace
} // namespace zant_test
