#include "resident/typing.h"

#include "platform/bios_data_area.h"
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
    saved_vector_ = platform::int21::get_vector(pc_, kKeyboardService);
    remaining_ = 0;
    next_char_ = 0;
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

void TypingFeeder::type_text(uint16_t count) {
    pc_.disable_interrupts();
    next_char_ = 0;
    remaining_ = count;
    pc_.enable_interrupts();
    top_up_guarded();
}

// One character ahead at most: a key the user types meanwhile comes after the one waiting and
// before the rest, and a program that empties the buffer loses no more than one. The keyboard
// interrupt changes the buffer's pointers too: this runs with interrupts disabled.
void TypingFeeder::top_up_now() {
    uint16_t tail = pc_.read_word(bios_data(bda::kKeyboardTail));
    if (pc_.read_word(bios_data(bda::kKeyboardHead)) != tail) return;
    while (remaining_ != 0) {
        uint8_t c = text_[next_char_++];
        --remaining_;
        if (c == 0) continue;
        // The buffer is empty: there is room.
        pc_.write_word(bios_data(tail), c);
        pc_.write_word(bios_data(bda::kKeyboardTail), next_slot(tail));
        return;
    }
}

void TypingFeeder::top_up(void* feeder) {
    static_cast<TypingFeeder*>(feeder)->top_up_guarded();
}

// Every call goes on to the service below; the next character is in the buffer before it, so
// that a read or a peek finds it, and after it, so that the one a read took is replaced.
void TypingFeeder::typing_hook(void* context, Registers& regs) {
    auto& feeder = *static_cast<TypingFeeder*>(context);
    feeder.top_up_guarded();
    feeder.pc_.enable_interrupts();
    feeder.pc_.call_handler(feeder.saved_vector_, regs);
    feeder.top_up_guarded();
}

void TypingFeeder::top_up_guarded() {
    if (remaining_ == 0) return;
    bool enabled = pc_.interrupts_enabled();
    pc_.disable_interrupts();
    top_up_now();
    if (enabled) pc_.enable_interrupts();
}

} // namespace resident
