/*
 * Turns port writes into a recorded list of tones. A command selects channel 2 and two data bytes
 * set the divisor; that and each write to the control port call update_tone, which compares the
 * new state with sounding_ to start, split or end a tone. Ticks delivered to the processor,
 * counted by on_tick, measure the length.
 */
#include "platform/sim/timer_speaker.h"

#include "platform/bios_data_area.h"
#include "platform/interrupt_numbers.h"
#include "platform/ports.h"
#include "platform/sim/machine_parts.h"

namespace platform::sim {

namespace {
constexpr uint8_t kChannelBits = 0xC0;
constexpr uint8_t kChannel2 = 0x80;
constexpr uint8_t kSpeakerBits = port_value::kSpeakerGate | port_value::kSpeakerData;
} // namespace

void TimerSpeaker::write_command(uint8_t value) {
    channel2_selected_ = (value & kChannelBits) == kChannel2;
    // A fresh command makes the next data byte the low one, even if a pair was left half written.
    if (channel2_selected_) low_byte_next_ = true;
}

void TimerSpeaker::write_channel2(uint8_t value) {
    if (low_byte_next_) {
        latch_ = value;
    } else {
        // Bytes 0xA9 and 0x04 give 0x04A9, or 1193, which is a tone of about 1000 Hz.
        divisor_ = uint16_t(latch_ | (value << 8));
        update_tone();
    }
    low_byte_next_ = !low_byte_next_;
}

void TimerSpeaker::write_system_control(uint8_t value) {
    // Counts the change of the bit from 0 to 1; holding it set does not count again.
    if ((value & port_value::kKeyboardAcknowledge) &&
        !(control_ & port_value::kKeyboardAcknowledge))
        ++acknowledges_;
    control_ = value;
    update_tone();
}

bool TimerSpeaker::speaker_on() const {
    return (control_ & kSpeakerBits) == kSpeakerBits && divisor_ != 0;
}

void TimerSpeaker::update_tone() {
    bool on = speaker_on();
    // sounding_ is set only after a push, so back() exists here. Clearing it makes the next test
    // record the new pitch as a separate tone.
    if (on && sounding_ && tones_.back().divisor != divisor_) sounding_ = false; // a new pitch
    if (on && !sounding_) {
        // Half the divisor is added to round to the nearest hertz; speaker_on() has ruled out a
        // zero divisor.
        uint32_t frequency = (port_value::kTimerClockHz + divisor_ / 2) / divisor_;
        tones_.push_back({divisor_, frequency, machine_.tick_count(), 0});
        tone_started_at_ = ticks_delivered_;
        if (sound_hook_) sound_hook_();
    }
    sounding_ = on;
}

void TimerSpeaker::on_tick() {
    ++ticks_delivered_;
    if (sounding_) tones_.back().length_ticks = ticks_delivered_ - tone_started_at_;
}

std::vector<Tone> TimerSpeaker::tones() const {
    return tones_;
}

void TimerSpeaker::ring_bell() {
    ++bells_;
    if (sound_hook_) sound_hook_();
}

void TimerSpeaker::bios_timer_interrupt(Registers& regs) {
    Memory& m = machine_.parts().memory;
    FarAddress low{bda::kTimerTicks, bda::kSegment}, high = low.plus(2);
    uint32_t ticks = (uint32_t(m.word(high)) << 16 | m.word(low)) + 1;
    if (ticks >= bda::kTicksPerDay) {
        ticks = 0;
        m.set_byte({bda::kTimerRollover, bda::kSegment}, 1);
    }
    m.set_word(low, uint16_t(ticks));
    m.set_word(high, uint16_t(ticks >> 16));
    // INT 1Ch works on a copy, so registers its handler changes do not reach regs.
    Registers user = regs;
    machine_.interrupt(vec::kUserTick, user);
    machine_.out(port::kPicCommand, port_value::kEndOfInterrupt);
}

} // namespace platform::sim
