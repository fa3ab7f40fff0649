#include "resident/tone.h"

#include "platform/bios_data_area.h"
#include "platform/ports.h"

namespace resident {

namespace {

namespace bda = platform::bda;

constexpr uint8_t kSpeakerBits =
    platform::port_value::kSpeakerGate | platform::port_value::kSpeakerData;
constexpr uint16_t kDivisor = 0x04EC; // 1193182 Hz / 1260, about 947 Hz
constexpr uint16_t kTicks = 4;        // timer ticks begun, the first only in part

uint16_t read_bios_word(platform::Pc& pc, uint16_t offset) {
    return pc.read_word({offset, bda::kSegment});
}

} // namespace

// A key typed ends the tone: the window reads it at once, so that keys typed faster than tones
// sound do not fill the BIOS keyboard buffer and get lost.
void speaker_tone(platform::Pc& pc) {
    pc.out(platform::port::kSystemControl,
           uint8_t(pc.in(platform::port::kSystemControl) | kSpeakerBits));
    pc.out(platform::port::kTimerCommand, platform::port_value::kChannel2SquareWave);
    pc.out(platform::port::kTimerChannel2, uint8_t(kDivisor));
    pc.out(platform::port::kTimerChannel2, uint8_t(kDivisor >> 8));
    uint16_t start = read_bios_word(pc, bda::kTimerTicks);
    while (uint16_t(read_bios_word(pc, bda::kTimerTicks) - start) < kTicks &&
           read_bios_word(pc, bda::kKeyboardHead) == read_bios_word(pc, bda::kKeyboardTail))
        pc.halt();
    pc.out(platform::port::kSystemControl,
           uint8_t(pc.in(platform::port::kSystemControl) & ~kSpeakerBits));
}

} // namespace resident
