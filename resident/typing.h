// Typing into the foreground program: the first character goes into the BIOS keyboard buffer,
// the rest is handed out by a hook on the keyboard service, one character per read.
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
    // Appends a key word to the BIOS keyboard buffer; dropped when the buffer is full.
    void push_key(uint16_t key);

    uint16_t remaining() const { return remaining_; }

  private:
    static void typing_hook(void* context, platform::Registers& regs);
    void serve_read(platform::Registers& regs);
    bool take_bios_key(uint16_t& key);
    uint16_t take_text_key();
    platform::FarAddress hook_address();

    platform::Pc& pc_;
    const uint8_t* text_;
    platform::FarAddress saved_vector_{};
    uint16_t next_char_ = 1; // index into the text buffer
    uint16_t remaining_ = 0;
};

} // namespace resident
