// The guards on the timer, keyboard service, disk and DOS-idle interrupts, the busy word they keep,
// and the rules by which a pending request starts, waits or is dropped.
#include "framework/framework.h"

#include "platform/bios_functions.h"

namespace framework {

namespace {
constexpr uint8_t kTimerEntry = 2;
constexpr uint8_t kKeyboardServiceEntry = 7;
constexpr uint8_t kIdleEntry = 11;
namespace keyboard_fn = platform::keyboard_fn;
} // namespace

// Re-entered while its own call of the previous handler runs: straight on, bit and return place
// untouched.
void Framework::pass_on(uint8_t entry, RegisterBlock& regs) {
    pc_->call_handler(guard_contexts_[entry].previous, regs);
}

// The guard pattern: the previous handler runs with the guard's busy bit set; whatever it returns
// in the registers and flags goes back to the caller unchanged.
void Framework::call_previous(uint8_t entry, RegisterBlock& regs) {
    busy_word_ = uint16_t(busy_word_ | busy_bit(entry));
    pc_->call_handler(guard_contexts_[entry].previous, regs);
    pc_->disable_interrupts();
    busy_word_ = uint16_t(busy_word_ & ~busy_bit(entry));
}

Framework& Framework::guard_owner(void* context, uint8_t& entry) {
    auto* c = static_cast<GuardContext*>(context);
    entry = c->entry;
    return *c->framework;
}

void Framework::count_down() {
    if (--pending_ticks_ != 0 || active_slot_ != 1) return;
    slot_.busy = 0; // dropped without a word, with the presses that came meanwhile
    presses_kept_ = 0;
}

bool Framework::try_activate(RegisterBlock& regs) {
    if (pending_ticks_ == 0 || busy_word_ != 0) return false;
    if (slot_.uses_dos &&
        (pc_->read_byte(indos_byte_) != 0 || pc_->read_byte(critical_error_byte_) != 0))
        return false; // DOS is busy: the request waits without losing time
    activate(regs);
    return true;
}

void Framework::service_guard(void* context, RegisterBlock& regs) {
    uint8_t entry = 0;
    Framework& f = guard_owner(context, entry);
    f.pc_->disable_interrupts();
    if (f.busy_word_ & busy_bit(entry))
        f.pass_on(entry, regs);
    else
        f.call_previous(entry, regs);
}

void Framework::timer_guard(void* context, RegisterBlock& regs) {
    uint8_t entry = 0;
    Framework& f = guard_owner(context, entry);
    f.pc_->disable_interrupts();
    if (f.tick_hook_) f.tick_hook_(f.tick_context_);
    if (f.pending_ticks_ == 0) return f.pass_on(kTimerEntry, regs);
    if (f.busy_word_ & busy_bit(kTimerEntry)) { // a tick inside the previous timer handler
        f.count_down();
        return f.pass_on(kTimerEntry, regs);
    }
    f.call_previous(kTimerEntry, regs);
    if (f.pending_ticks_ == 0) return;
    if (f.busy_word_ != 0) return f.count_down();
    f.try_activate(regs);
}

void Framework::idle_guard(void* context, RegisterBlock& regs) {
    uint8_t entry = 0;
    Framework& f = guard_owner(context, entry);
    f.pc_->disable_interrupts();
    if (f.pending_ticks_ == 0 || (f.busy_word_ & busy_bit(kIdleEntry)))
        return f.pass_on(kIdleEntry, regs);
    f.call_previous(kIdleEntry, regs);
    if (f.pending_ticks_ != 0) f.activate(regs); // DOS waits for input: it may be used now
}

void Framework::keyboard_service_guard(void* context, RegisterBlock& regs) {
    uint8_t entry = 0;
    Framework& f = guard_owner(context, entry);
    f.pc_->disable_interrupts();
    if (regs.ax == f.registry_query_) {
        if (f.registered_) return f.answer_registry_query(regs);
        return f.pass_on(kKeyboardServiceEntry, regs);
    }
    if (f.busy_word_ & busy_bit(kKeyboardServiceEntry))
        return f.pass_on(kKeyboardServiceEntry, regs);
    uint8_t function = regs.ah();
    keyboard_fn::Traits service = keyboard_fn::traits(function);
    if (service.kind == keyboard_fn::Kind::read) {
        // Waiting for a key becomes polling with the read's peek, so that a pop-up can start
        // between two polls. After a pop-up the key a poll saw may be gone: poll again.
        uint8_t peek = service.peek;
        bool activated = false;
        ++f.reads_in_progress_;
        do {
            regs.set_ah(peek);
            f.call_previous(kKeyboardServiceEntry, regs);
            activated = f.busy_word_ == 0 && f.try_activate(regs);
        } while (activated || regs.zero());
        --f.reads_in_progress_;
        regs.set_ah(function);
    }
    f.call_previous(kKeyboardServiceEntry, regs);
    if (f.busy_word_ == 0) f.try_activate(regs);
}

} // namespace framework
