// The hotkey table and the keyboard guard that recognises a hotkey, swallows it and raises the
// request of its procedure slot.
#include "framework/framework.h"

#include "platform/bios_data_area.h"
#include "platform/ports.h"
#include "platform/start_up.h"

namespace framework {

namespace {
constexpr uint8_t kKeyboardEntry = 3;
constexpr uint8_t kSlot = 1;              // the one procedure slot
constexpr uint16_t kRequestLifetime = 36; // timer ticks, about two seconds
constexpr uint8_t kPressesKept = 15;      // as many as the BIOS buffer holds keys
} // namespace

ZANT_START_UP bool Framework::add_hotkey(uint16_t key, PopupProcedure procedure, void* context,
                                         FarAddress stack, bool calls_dos) {
    uint8_t scan = uint8_t(key);
    if (scan == 0 || scan > platform::scan::kHighestKey) return false;
    if (hotkeys_.scan_slot[scan] != 0) return false;
    if (slot_.procedure != nullptr) return false;
    slot_ = {procedure, context, stack, 0, uint8_t(calls_dos ? 1 : 0)};
    hotkeys_.scan_shift[scan] = uint8_t(key >> 8);
    hotkeys_.scan_slot[scan] = kSlot;
    return true;
}

// Recognises the hotkey and raises its request; false: the key is not one (or not now).
bool Framework::raise_request() {
    namespace port = platform::port;
    uint8_t shift = pc_->read_byte({platform::bda::kShiftState, platform::bda::kSegment}) &
                    platform::bda::shift::kHeldKeys;
    if (shift == 0 || hotkeys_enabled_ != 1) return false;
    uint8_t scan = pc_->in(port::kKeyboardData);
    if (scan > platform::scan::kHighestKey) return false; // releases and prefixes
    uint8_t slot = hotkeys_.scan_slot[scan];
    if (slot == 0 || hotkeys_.scan_shift[scan] != shift) return false;
    // Pending or running: a key of the open window when the pop-up waits for one with none typed
    // ahead; else the press opens the window once more after this one, so that neither it nor
    // the keys typed after it for that window reach the program below.
    if (slot_.busy) {
        if (popup_waits_for_a_key()) return false;
        if (presses_kept_ < kPressesKept) ++presses_kept_;
    } else {
        slot_.busy = 1;
        active_slot_ = slot;
        pending_ticks_ = kRequestLifetime;
    }
    swallow_keystroke();
    return true;
}

bool Framework::popup_waits_for_a_key() {
    namespace bda = platform::bda;
    return pending_ticks_ == 0 && reads_in_progress_ > reads_before_popup_ &&
           pc_->read_word({bda::kKeyboardHead, bda::kSegment}) ==
               pc_->read_word({bda::kKeyboardTail, bda::kSegment});
}

void Framework::swallow_keystroke() {
    namespace port = platform::port;
    uint8_t control = pc_->in(port::kSystemControl);
    pc_->out(port::kSystemControl, uint8_t(control | platform::port_value::kKeyboardAcknowledge));
    pc_->out(port::kSystemControl, control);
    pc_->out(port::kPicCommand, platform::port_value::kEndOfInterrupt);
}

void Framework::keyboard_guard(void* context, RegisterBlock& regs) {
    uint8_t entry = 0;
    Framework& f = guard_owner(context, entry);
    f.pc_->disable_interrupts();
    if (f.raise_request()) return; // swallowed: the BIOS never sees this keystroke
    if (f.busy_word_ & busy_bit(kKeyboardEntry))
        f.pass_on(kKeyboardEntry, regs);
    else
        f.call_previous(kKeyboardEntry, regs);
}

} // namespace framework
