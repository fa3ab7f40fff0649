/*
 * Feeds a text to the foreground program as if it were typed. type_text puts the first character
 * into the BIOS keyboard buffer and counts those left; while that count is not zero, the hook
 * answers reads and peeks itself, and otherwise it passes the call to the saved handler. The text
 * is read in place, so it must stay unchanged until the count reaches zero. install has to come
 * first, since it saves the vector that the hook and uninstall rely on.
 */
#include "resident/typing.h"

#include "platform/bios_data_area.h"
#include "platform/bios_functions.h"
#include "platform/int21.h"
#include "platform/interrupt_numbers.h"
#include "platform/start_up.h"

namespace resident {

using platform::FarAddress;
using platform::Registers;
namespace bda = platform::bda;

namespace {

constexpr uint8_t kKeyboardService = platform::vec::kKeyboardService;

FarAddress bios_data(uint16_t offset) {
    return {offset, bda::kSegment};
}

// The buffer is a ring of two-byte slots, so the slot after the last one is the first.
uint16_t next_slot(uint16_t slot) {
    slot = uint16_t(slot + 2);
    return slot == bda::kKeyboardBufferEnd ? bda::kKeyboardBuffer : slot;
}

} // namespace

FarAddress TypingFeeder::hook_address() {
    return pc_.bind_handler(typing_hook, this);
}

ZANT_START_UP void TypingFeeder::install() {
    // Read before the hook goes in; afterwards the vector would lead back to the hook itself.
    saved_vector_ = platform::int21::get_vector(pc_, kKeyboardService);
    remaining_ = 0;
    next_char_ = 1;
    reinstall();
}

void TypingFeeder::reinstall() {
    platform::int21::set_vector(pc_, kKeyboardService, hook_address());
}

bool TypingFeeder::uninstall() {
    // Relies on bind_handler giving the same address again for the same handler and object.
    if (!(platform::int21::get_vector(pc_, kKeyboardService) == hook_address())) return false;
    platform::int21::set_vector(pc_, kKeyboardService, saved_vector_);
    return true;
}

void TypingFeeder::push_key(uint16_t key) {
    // The keyboard interrupt appends to the same ring, so it must not move the tail between the
    // read and the write.
    pc_.disable_interrupts();
    uint16_t tail = pc_.read_word(bios_data(bda::kKeyboardTail));
    uint16_t next = next_slot(tail);
    // Equal head and tail mean an empty ring, so one slot stays unused and a ring with a single
    // free slot counts as full.
    if (next != pc_.read_word(bios_data(bda::kKeyboardHead))) {
        pc_.write_word(bios_data(tail), key);
        pc_.write_word(bios_data(bda::kKeyboardTail), next);
    }
    pc_.enable_interrupts();
}

// With count 3, text_[0] is pushed, reads then hand out text_[1] and text_[2], and remaining_ goes
// from 2 to 0.
void TypingFeeder::type_text(uint16_t count) {
    if (count == 0) return;
    push_key(text_[0]);
    next_char_ = 1;
    remaining_ = uint16_t(count - 1);
}

// A key the user typed meanwhile waits in the BIOS buffer and goes first.
bool TypingFeeder::take_bios_key(uint16_t& key) {
    uint16_t head = pc_.read_word(bios_data(bda::kKeyboardHead));
    if (head == pc_.read_word(bios_data(bda::kKeyboardTail))) return false;
    key = pc_.read_word(bios_data(head));
    pc_.write_word(bios_data(bda::kKeyboardHead), next_slot(head));
    return true;
}

uint16_t TypingFeeder::take_text_key() {
    uint16_t key = text_[next_char_++];
    if (--remaining_ == 0) next_char_ = 1;
    return key;
}

void TypingFeeder::serve_read(Registers& regs) {
    for (;;) {
        pc_.enable_interrupts();
        if (remaining_ == 0) {
            pc_.call_handler(saved_vector_, regs);
            return;
        }
        pc_.disable_interrupts();
        uint16_t key = 0;
        if (!take_bios_key(key)) key = take_text_key();
        pc_.enable_interrupts();
        // A zero key is skipped, not returned; if it was the last of the text, the next pass goes
        // to the saved handler.
        if (key != 0) {
            regs.ax = key;
            return;
        }
    }
}

void TypingFeeder::typing_hook(void* context, Registers& regs) {
    auto& feeder = *static_cast<TypingFeeder*>(context);
    feeder.pc_.enable_interrupts();
    if (feeder.remaining_ == 0) {
        feeder.pc_.call_handler(feeder.saved_vector_, regs);
        return;
    }
    switch (regs.ah()) {
    // The enhanced keyboard's read and peek are served as the plain ones: a program written for
    // the 101-key keyboard gets the whole text too.
    case platform::keyboard_fn::kRead:
    case platform::keyboard_fn::kReadExtended:
        feeder.serve_read(regs);
        return;
    case platform::keyboard_fn::kPeek:
    case platform::keyboard_fn::kPeekExtended: {
        uint8_t next = feeder.text_[feeder.next_char_];
        regs.ax = next;
        // A set zero flag tells the caller that no key is waiting.
        regs.set_flag(platform::flag::kZero, next == 0);
        return;
    }
    default:
        feeder.pc_.call_handler(feeder.saved_vector_, regs);
        return;
    }
}

} // namespace resident
