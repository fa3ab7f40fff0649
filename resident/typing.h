// Typing into the foreground program: the text goes into the BIOS keyboard buffer one character
// at a time, the next one as soon as the buffer is empty, so that whoever reads the keyboard (the
// BIOS service, DOS, a program that reads the buffer itself) finds the whole text, in order, and a
// peek always shows the key the next read returns. The hook on the keyboard service puts the next
// character in around every call, and the timer guard at every tick.
#pragma once

#include "platform/pc.h"

#include <stdint.h>

namespace resident {

class TypingFeeder {
  public:
    // `text` is the text buffer whose characters are typed.
    TypingFeeder(platform::Pc& pc, const uint8_t* text) : pc_(pc), text_(text) {}

    // Saves the keyboard-service vector and points it at the hook.
    void install();
    // Puts the vector back as it was found; false, changing nothing, when some later program has
    // taken it over.
    bool uninstall();
    // Points the vector at the hook again after a refused removal.
    void reinstall();

    // Types the first `count` characters of the text buffer; nothing when count is 0.
    void type_text(uint16_t count);
    // Puts the next character of the text into the BIOS keyboard buffer when the buffer is empty
    // (zero bytes of the text are passed over); the interrupt flag stays as it was. The timer
    // guard calls it at every tick.
    static void top_up(void* feeder);

    // Characters of the text not yet in the BIOS keyboard buffer.
    uint16_t remaining() const { return remaining_; }

  private:
    static void typing_hook(void* context, platform::Registers& regs);
    void top_up_guarded();
    void top_up_now(); // interrupts disabled
    platform::FarAddress hook_address();

    platform::Pc& pc_;
    const uint8_t* text_;
    platform::FarAddress saved_vector_{};
    uint16_t next_char_ = 0; // index into the text buffer
    uint16_t remaining_ = 0;
};

} // namespace resident
