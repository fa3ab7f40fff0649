// The keyboard: the controller's data port (60h), the BIOS keyboard interrupt (09h) that keeps the
// shift state and the 16-word ring buffer in the BIOS data area, and the BIOS keyboard service
// (16h) with functions 00h to 02h and 10h to 12h.
#pragma once

#include "platform/bios_functions.h"
#include "platform/pc.h"
#include "platform/sim/machine.h"

#include <array>
#include <optional>

namespace platform::sim {

class Keyboard {
  public:
    explicit Keyboard(Machine& machine);

    void boot();                                 // an empty ring buffer
    void receive(uint8_t scan) { data_ = scan; } // a byte from the keyboard
    uint8_t data() const { return data_; }

    void bios_keyboard_interrupt(Registers& regs); // INT 09h
    void bios_keyboard_service(Registers& regs);   // INT 16h
    bool buffer_empty();                           // as DOS's console status sees it

  private:
    using Service = void (Keyboard::*)(Registers&);

    void read_key(Registers& regs);
    void peek_key(Registers& regs);
    void shift_state(Registers& regs);
    void shift_state_extended(Registers& regs);

    bool shift_key(uint8_t code, bool released);
    bool lock_key(uint8_t code);
    void ordinary_key(uint8_t code);
    uint16_t key_word(uint8_t code, uint8_t shift) const;
    uint16_t buffer_front();
    void buffer_pop();
    void buffer_push(uint16_t key);
    void ctrl_break();

    Machine& machine_;
    uint8_t data_ = 0;
    bool after_prefix_ = false;
    std::optional<uint16_t> alt_code_; // digits typed on the keypad with Alt held
    std::array<Service, keyboard_fn::kCount> services_{};
};

} // namespace platform::sim
