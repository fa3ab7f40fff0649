// The interval timer's channel 2 and the speaker gate (ports 42h, 43h, 61h), with every tone
// recorded, and the BIOS timer interrupt (08h) that advances the tick count at 0040:006Ch.
#pragma once

#include "platform/pc.h"
#include "platform/sim/machine.h"

#include <vector>

namespace platform::sim {

class TimerSpeaker {
  public:
    explicit TimerSpeaker(Machine& machine) : machine_(machine) {}

    void write_command(uint8_t value);
    void write_channel2(uint8_t value);
    void write_system_control(uint8_t value);
    uint8_t system_control() const { return control_; }

    // A timer tick reached the processor (whatever handler the vector holds).
    void on_tick();
    // INT 08h: count the tick (rolling over at midnight), call INT 1Ch, end the interrupt.
    void bios_timer_interrupt(Registers& regs);

    std::vector<Tone> tones() const;
    unsigned acknowledges() const { return acknowledges_; }
    unsigned ticks_delivered() const { return ticks_delivered_; }
    void set_sound_hook(std::function<void()> hook) { sound_hook_ = std::move(hook); }
    void ring_bell();
    unsigned bells() const { return bells_; }

  private:
    bool speaker_on() const;
    void update_tone();

    Machine& machine_;
    uint8_t control_ = 0;
    bool channel2_selected_ = false;
    bool low_byte_next_ = true;
    uint16_t divisor_ = 0;
    uint16_t latch_ = 0;
    bool sounding_ = false;
    uint32_t tone_started_at_ = 0; // in ticks delivered
    std::vector<Tone> tones_;
    unsigned acknowledges_ = 0;
    unsigned ticks_delivered_ = 0;
    unsigned bells_ = 0;
    std::function<void()> sound_hook_;
};

} // namespace platform::sim
