// The timer tick and the speaker's tones.
#include "platform/sim/machine.h"

#include "platform/bios_data_area.h"
#include "platform/ports.h"

#include <gtest/gtest.h>

using namespace platform;
using namespace platform::sim;

namespace {

// Sounds a tone with `divisor` while `ticks` timer ticks pass, as ZANT's tone does.
struct Beeper final : Program {
    Beeper(uint16_t divisor, int ticks) : divisor(divisor), ticks(ticks) {}
    void main(Pc& pc) override {
        // The two low bits open the gate of timer channel 2 and connect it to the speaker. The
        // port is read first so that its other bits keep their values.
        pc.out(port::kSystemControl, uint8_t(pc.in(port::kSystemControl) | 0x03));
        pc.out(port::kTimerCommand, port_value::kChannel2SquareWave);
        // The channel takes its divisor as two writes to one port, low byte first: 04ECh goes out
        // as ECh, then 04h.
        pc.out(port::kTimerChannel2, uint8_t(divisor));
        pc.out(port::kTimerChannel2, uint8_t(divisor >> 8));
        // Ticks are the only events queued for this program, so each halt lasts one tick.
        for (int i = 0; i < ticks; ++i)
            pc.halt();
        pc.out(port::kSystemControl, uint8_t(pc.in(port::kSystemControl) & ~0x03));
        for (;;)
            pc.halt();
    }
    uint16_t divisor;
    int ticks;
};

TEST(TimerSpeaker, ToneIsRecordedWithItsFrequencyAndLengthInTicks) {
    // The frequency is the timer's 1,193,182 Hz divided by the divisor and rounded to the nearest:
    // 04ECh is 1260, which gives 946.97 and so 947.
    struct Case {
        uint16_t divisor;
        int ticks;
        uint32_t hz;
    } cases[] = {{0x04EC, 4, 947}, {0x0A98, 3, 440}, {1193, 1, 1000}};
    for (const Case& c : cases) {
        Machine beeping;
        // Two ticks more than the tone needs. The speaker is therefore switched off before the run
        // stops, and the recorded length comes from the program, not from the end of the events.
        beeping.events().tick(uint32_t(c.ticks) + 2);
        beeping.run<Beeper>("C:\\BEEP.COM", "", LoadOptions{}, c.divisor, c.ticks);
        auto tones = beeping.tones();
        ASSERT_EQ(tones.size(), 1u);
        EXPECT_EQ(tones[0].divisor, c.divisor);
        EXPECT_EQ(tones[0].frequency_hz, c.hz);
        EXPECT_EQ(tones[0].length_ticks, uint32_t(c.ticks));
        EXPECT_EQ(tones[0].start_tick, 0u);
    }
}

TEST(TimerSpeaker, TickCountAdvancesAndRollsOverAtMidnight) {
    Machine m;
    // The tick count is a double word, stored here as its low and high halves and set two ticks
    // short of midnight.
    m.write_word({bda::kTimerTicks, bda::kSegment}, uint16_t(bda::kTicksPerDay - 2));
    m.write_word({bda::kTimerTicks + 2, bda::kSegment}, uint16_t((bda::kTicksPerDay - 2) >> 16));
    m.events().tick();
    m.events().then([&] { EXPECT_EQ(m.tick_count(), bda::kTicksPerDay - 1); });
    // The second tick would make the count a full day; it goes back to 0 instead and the rollover
    // byte is set.
    m.events().tick();
    struct Sleeper final : Program {
        void main(Pc& pc) override {
            for (;;)
                pc.halt();
        }
    };
    m.run<Sleeper>("C:\\SLEEP.COM");
    EXPECT_EQ(m.tick_count(), 0u);
    EXPECT_EQ(m.read_byte({bda::kTimerRollover, bda::kSegment}), 1);
}

} // namespace
