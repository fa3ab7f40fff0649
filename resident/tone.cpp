/*
 * Sounds one fixed pitch by opening the speaker gate, giving timer channel 2 its divisor and
 * closing the gate again after a set number of BIOS tick changes.
 */
#include "resident/tone.h"

#include "platform/bios_data_area.h"
#include "platform/ports.h"

namespace resident {

namespace {

constexpr uint8_t kSpeakerBits =
    platform::port_value::kSpeakerGate | platform::port_value::kSpeakerData;
constexpr uint16_t kDivisor = 0x04EC; // 1193182 Hz / 1260, about 947 Hz
constexpr int kTickChanges = 4;

// Interrupts must be enabled here: the timer interrupt moves the tick count and ends the halt.
void wait_for_tick(platform::Pc& pc) {
    platform::FarAddress ticks{platform::bda::kTimerTicks, platform::bda::kSegment};
    uint16_t start = pc.read_word(ticks);
    while (pc.read_word(ticks) == start)
        pc.halt();
}

} // namespace

void speaker_tone(platform::Pc& pc) {
    pc.out(platform::port::kSystemControl,
           uint8_t(pc.in(platform::port::kSystemControl) | kSpeakerBits));
    pc.out(platform::port::kTimerCommand, platform::port_value::kChannel2SquareWave);
    // The divisor goes out low byte first: 0xEC, then 0x04.
    pc.out(platform::port::kTimerChannel2, uint8_t(kDivisor));
    pc.out(platform::port::kTimerChannel2, uint8_t(kDivisor >> 8));
    for (int i = 0; i < kTickChanges; ++i)
        wait_for_tick(pc);
    pc.out(platform::port::kSystemControl,
           uint8_t(pc.in(platform::port::kSystemControl) & ~kSpeakerBits));
}

} // namespace resident
