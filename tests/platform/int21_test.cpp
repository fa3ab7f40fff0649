// The DOS calls over the PC interface: what they pass and what they make of DOS's answers.
#include "platform/int21.h"

#include "platform/sim/machine.h"

#include <gtest/gtest.h>

#include <functional>

using namespace platform;
using namespace platform::sim;

namespace {

constexpr uint8_t kSpareVector = 0x60; // one of those left to programs

struct Body final : Program {
    explicit Body(std::function<void(Pc&)> f) : f(std::move(f)) {}
    void main(Pc& pc) override { f(pc); }
    std::function<void(Pc&)> f;
};

void run(Machine& m, std::function<void(Pc&)> f) {
    ASSERT_EQ(m.run<Body>("C:\\TEST.COM", "", LoadOptions{}, std::move(f)).outcome,
              Outcome::exited);
}

// Major in the high byte, whatever order function 30h gives them in, so that versions compare.
TEST(Int21, VersionComesMajorFirstAndZeroBeforeDosTwo) {
    struct Case {
        DosVersion dos;
        uint16_t version;
    };
    const Case cases[] = {{{1, 25}, 0}, {{2, 11}, 0x020B}, {{3, 30}, 0x031E}, {{5, 0}, 0x0500}};
    for (const Case& c : cases) {
        MachineConfig config;
        config.dos = c.dos;
        Machine m(config);
        uint16_t version = 0xFFFF;
        run(m, [&](Pc& pc) { version = int21::version(pc); });
        EXPECT_EQ(version, c.version) << int(c.dos.major) << "." << int(c.dos.minor);
    }
    EXPECT_LT(int21::version_number(3, 30), int21::version_number(4, 0));
    EXPECT_EQ(int21::version_number(3, 10), 0x030A);
}

// Each call hands its values to DOS in the registers of its function: a value set through one
// call is what the matching query gives back.
TEST(Int21, SetValuesComeBackFromTheirQueries) {
    Machine m;
    FarAddress dta{};
    uint16_t psp = 0, own_psp = 0;
    uint8_t break_state = 0;
    run(m, [&](Pc& pc) {
        FarAddress handler = pc.bind_handler([](void*, Registers&) {}, nullptr);
        int21::set_vector(pc, kSpareVector, handler);
        EXPECT_EQ(int21::get_vector(pc, kSpareVector), handler);
        int21::set_dta(pc, {0x1234, 0x5678});
        dta = int21::get_dta(pc);
        own_psp = int21::get_psp(pc);
        int21::set_psp(pc, 0x0ABC);
        psp = int21::get_psp(pc);
        int21::set_psp(pc, own_psp);
        int21::set_break(pc, 1);
        break_state = int21::get_break(pc);
        int21::set_break(pc, 0);
    });
    EXPECT_EQ(dta, (FarAddress{0x1234, 0x5678}));
    EXPECT_EQ(psp, 0x0ABC);
    EXPECT_NE(own_psp, 0);
    EXPECT_EQ(break_state, 1);
}

} // namespace
