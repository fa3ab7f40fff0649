/*
 * Turns scan codes into key words the way a PC's BIOS does. INT 09h reads a byte from the keyboard
 * port, and either changes the shift state or translates the code and appends a key word to a ring
 * buffer, from which INT 16h takes it. Shift state, break flag and buffer live in the BIOS data
 * area, where programs can read and change them, while the prefix flag and a half-typed Alt code
 * stay in the object. boot must run before the buffer is used.
 */
#include "platform/sim/keyboard.h"

#include "platform/bios_data_area.h"
#include "platform/bios_functions.h"
#include "platform/interrupt_numbers.h"
#include "platform/ports.h"
#include "platform/scan_codes.h"
#include "platform/sim/keyboard_layout.h"
#include "platform/sim/machine_parts.h"

namespace platform::sim {

namespace {

FarAddress bda_at(uint16_t offset) {
    return {offset, bda::kSegment};
}

// The bit of 0040:0017h that a shift key holds, and of 0040:0018h for the left-hand ones.
struct ShiftKey {
    uint8_t scan, bit, held_bit;
};
// A held_bit of 0 leaves 0040:0018h as it is, since both the "and not" and the "or" in shift_key
// then change nothing.
constexpr ShiftKey kShiftKeys[] = {
    {scan::kRightShift, bda::shift::kRightShift, 0},
    {scan::kLeftShift, bda::shift::kLeftShift, 0},
    {scan::kCtrl, bda::shift::kCtrl, 0x01},
    {scan::kAlt, bda::shift::kAlt, 0x02},
};
struct LockKey {
    uint8_t scan, bit;
};
constexpr LockKey kLockKeys[] = {
    {scan::kScrollLock, bda::shift::kScrollLock},
    {scan::kNumLock, bda::shift::kNumLock},
    {scan::kCapsLock, bda::shift::kCapsLock},
};

} // namespace

// The plain and the enhanced services are the same here: the keyboard has no keys that only the
// enhanced ones give.
Keyboard::Keyboard(Machine& machine) : machine_(machine) {
    // A function of kind none keeps its null entry, which bios_keyboard_service tests for before
    // it calls through the table.
    for (uint8_t function = 0; function < keyboard_fn::kCount; ++function) {
        keyboard_fn::Traits traits = keyboard_fn::traits(function);
        switch (traits.kind) {
        case keyboard_fn::Kind::read:
            services_[function] = &Keyboard::read_key;
            break;
        case keyboard_fn::Kind::peek:
            services_[function] = &Keyboard::peek_key;
            break;
        case keyboard_fn::Kind::shift_state:
            services_[function] =
                traits.enhanced ? &Keyboard::shift_state_extended : &Keyboard::shift_state;
            break;
        case keyboard_fn::Kind::none:
            break;
        }
    }
}

void Keyboard::boot() {
    Memory& m = machine_.parts().memory;
    // Head and tail are offsets within the BIOS data area's segment. Equal values mean an empty
    // buffer, whatever its words hold.
    m.set_word(bda_at(bda::kKeyboardHead), bda::kKeyboardBuffer);
    m.set_word(bda_at(bda::kKeyboardTail), bda::kKeyboardBuffer);
}

// --- INT 09h ---------------------------------------------------------------------------------

void Keyboard::bios_keyboard_interrupt(Registers&) {
    // Reading through the port instead of data_ makes the read count in Machine::port_reads.
    uint8_t byte = machine_.in(port::kKeyboardData);
    if (byte == scan::kExtendedPrefix) {
        after_prefix_ = true;
    } else {
        bool released = (byte & scan::kRelease) != 0;
        uint8_t code = uint8_t(byte & ~scan::kRelease);
        // Shift keys come first because their releases matter too; for lock and ordinary keys a
        // release does nothing. AAh, for example, is the release of 2Ah, the left Shift key, and
        // clears its bit.
        if (!shift_key(code, released) && !released && !lock_key(code)) ordinary_key(code);
        // The prefix holds for one byte only, so the flag is cleared after whichever key followed
        // it.
        after_prefix_ = false;
    }
    // Until this end of interrupt IRQ 1 counts as in service, and the next scan code would make
    // Parts::wait fault.
    machine_.out(port::kPicCommand, port_value::kEndOfInterrupt);
}

// Gives true when the code is a shift key, pressed or released, so that the caller looks no
// further.
bool Keyboard::shift_key(uint8_t code, bool released) {
    Memory& m = machine_.parts().memory;
    for (const ShiftKey& k : kShiftKeys) {
        if (k.scan != code) continue;
        uint8_t state = m.byte(bda_at(bda::kShiftState));
        uint8_t held = m.byte(bda_at(bda::kShiftState2));
        state = released ? uint8_t(state & ~k.bit) : uint8_t(state | k.bit);
        // With the prefix, Ctrl and Alt are the right-hand keys, which must not touch the
        // left-hand bits of 0040:0018h.
        if (!after_prefix_)
            held = released ? uint8_t(held & ~k.held_bit) : uint8_t(held | k.held_bit);
        m.set_byte(bda_at(bda::kShiftState), state);
        m.set_byte(bda_at(bda::kShiftState2), held);
        // Letting go of Alt ends a code typed on the keypad. Only its low byte counts: 321 is 141h
        // and gives 41h, "A", with scan code 0. A code whose low byte is 0 gives no key.
        if (code == scan::kAlt && released && alt_code_) {
            if (uint8_t(*alt_code_) != 0) buffer_push(uint8_t(*alt_code_));
            alt_code_.reset();
        }
        return true;
    }
    return false;
}

bool Keyboard::lock_key(uint8_t code) {
    Memory& m = machine_.parts().memory;
    uint8_t state = m.byte(bda_at(bda::kShiftState));
    // This test must come before the table, or Ctrl with Scroll Lock would toggle the lock instead
    // of breaking.
    if (code == scan::kScrollLock && (state & bda::shift::kCtrl)) {
        ctrl_break();
        return true;
    }
    for (const LockKey& k : kLockKeys)
        if (k.scan == code) {
            m.set_byte(bda_at(bda::kShiftState), uint8_t(state ^ k.bit));
            return true;
        }
    return false;
}

void Keyboard::ctrl_break() {
    Memory& m = machine_.parts().memory;
    // Moving the head up to the tail throws away all keys typed before the break.
    m.set_word(bda_at(bda::kKeyboardHead), m.word(bda_at(bda::kKeyboardTail)));
    m.set_byte(bda_at(bda::kBreakFlag), 0x80);
    Registers regs{};
    machine_.interrupt(vec::kCtrlBreak, regs);
    // The empty key word goes in after the handler has run, so a program waiting in read_key wakes
    // up with AX = 0.
    buffer_push(0x0000);
}

void Keyboard::ordinary_key(uint8_t code) {
    uint8_t state = machine_.parts().memory.byte(bda_at(bda::kShiftState));
    if ((state & bda::shift::kAlt) && !after_prefix_) {
        // Each digit shifts the code one decimal place: 2, 2, 5 gives 2, 22, 225. The digits
        // themselves never reach the buffer; shift_key delivers the result. Prefixed keys are not
        // keypad digits and go on as ordinary keys.
        if (auto digit = keypad_digit(code)) {
            alt_code_ = uint16_t(alt_code_.value_or(0) * 10 + *digit);
            return;
        }
    }
    // Insert toggles its state bit and still gives a key word below. The older copy in state
    // serves for that, as key_word does not look at the Insert bit.
    if (code == scan::kInsert && !(state & (bda::shift::kLeftShift | bda::shift::kRightShift)))
        machine_.parts().memory.set_byte(bda_at(bda::kShiftState),
                                         uint8_t(state ^ bda::shift::kInsert));
    uint16_t key = key_word(code, state);
    if (key != 0) buffer_push(key);
}

// Alt wins over Ctrl, and Ctrl over Shift. Caps Lock (letters) and Num Lock (unprefixed keypad
// keys) invert Shift instead of forcing it, so with Caps Lock on and Shift held the A key gives
// "a" again.
uint16_t Keyboard::key_word(uint8_t code, uint8_t state) const {
    KeyWords w = key_words(code);
    if (state & bda::shift::kAlt) return w.alt;
    if (state & bda::shift::kCtrl) return w.ctrl;
    bool shifted = (state & (bda::shift::kLeftShift | bda::shift::kRightShift)) != 0;
    bool letter = (w.normal & 0xFF) >= 'a' && (w.normal & 0xFF) <= 'z';
    bool keypad = code >= scan::kHome && code <= scan::kDelete && code != scan::kKeypadMinus &&
                  code != scan::kKeypadPlus && !after_prefix_;
    if (letter && (state & bda::shift::kCapsLock)) shifted = !shifted;
    if (keypad && (state & bda::shift::kNumLock)) shifted = !shifted;
    if (keypad && after_prefix_) shifted = false;
    return shifted ? w.shift : w.normal;
}

// --- the ring buffer -------------------------------------------------------------------------

bool Keyboard::buffer_empty() {
    Memory& m = machine_.parts().memory;
    return m.word(bda_at(bda::kKeyboardHead)) == m.word(bda_at(bda::kKeyboardTail));
}

// The head is itself an offset into the same segment, hence the double read. The buffer must not
// be empty.
uint16_t Keyboard::buffer_front() {
    Memory& m = machine_.parts().memory;
    return m.word(bda_at(m.word(bda_at(bda::kKeyboardHead))));
}

void Keyboard::buffer_pop() {
    Memory& m = machine_.parts().memory;
    uint16_t head = uint16_t(m.word(bda_at(bda::kKeyboardHead)) + 2);
    if (head >= bda::kKeyboardBufferEnd) head = bda::kKeyboardBuffer;
    m.set_word(bda_at(bda::kKeyboardHead), head);
}

// One word stays unused to tell a full buffer from an empty one, so 16 words hold at most 15 keys.
void Keyboard::buffer_push(uint16_t key) {
    Memory& m = machine_.parts().memory;
    uint16_t tail = m.word(bda_at(bda::kKeyboardTail));
    uint16_t next = uint16_t(tail + 2);
    if (next >= bda::kKeyboardBufferEnd) next = bda::kKeyboardBuffer;
    if (next == m.word(bda_at(bda::kKeyboardHead))) { // full: the BIOS beeps and drops the key
        machine_.parts().timer.ring_bell();
        return;
    }
    // The key is stored before the tail moves past it, so the tail never covers a word not yet
    // written.
    m.set_word(bda_at(tail), key);
    m.set_word(bda_at(bda::kKeyboardTail), next);
}

// --- INT 16h ---------------------------------------------------------------------------------

// A function that a keyboard BIOS has and this one does not serve would make a test pass on
// behaviour no PC shows: it fails loudly. Any other number comes back unchanged, as from a BIOS.
void Keyboard::bios_keyboard_service(Registers& regs) {
    uint8_t function = regs.ah();
    if (function >= services_.size()) return;
    if (!services_[function]) fault("INT 16h function " + hex(function) + " is not modelled");
    (this->*services_[function])(regs);
}

void Keyboard::read_key(Registers& regs) {
    // Machine::interrupt cleared the interrupt flag on the way in, and Parts::wait faults while it
    // is clear.
    machine_.enable_interrupts();
    // One wait handles one interrupt, which may be a tick or a key release that leaves the buffer
    // empty, hence the loop.
    while (buffer_empty())
        machine_.parts().wait(Wait::keyboard);
    machine_.disable_interrupts();
    regs.ax = buffer_front();
    buffer_pop();
}

void Keyboard::peek_key(Registers& regs) {
    machine_.enable_interrupts();
    if (buffer_empty())
        machine_.parts().wait(Wait::keyboard); // a poll takes time: the next event comes
    machine_.disable_interrupts();
    bool waiting = !buffer_empty();
    if (waiting) regs.ax = buffer_front();
    // The answer travels in the caller's flags: zero set means no key. A waiting key is copied to
    // AX but stays in the buffer for read_key.
    regs.set_flag(flag::kZero, !waiting);
}

void Keyboard::shift_state(Registers& regs) {
    regs.set_al(machine_.parts().memory.byte(bda_at(bda::kShiftState)));
}

void Keyboard::shift_state_extended(Registers& regs) {
    Memory& m = machine_.parts().memory;
    regs.set_al(m.byte(bda_at(bda::kShiftState)));
    regs.set_ah(m.byte(bda_at(bda::kShiftState2)));
}

} // namespace platform::sim
