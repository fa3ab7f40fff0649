// Start-up: the vector table, the exit hooks, the machine state, the SideKick test and the guards.
#include "framework/framework.h"

#include "framework/critical_error_byte.h"
#include "platform/int21.h"
#include "platform/interrupt_numbers.h"
#include "platform/start_up.h"

namespace framework {

namespace {
// SideKick leaves these four bytes in front of its timer handler.
constexpr uint8_t kSideKickSignature[] = {0x53, 0x4B, 0x42, 0x49}; // "SKBI"
constexpr uint16_t kOptionalGuardsVersion = 0x4000; // never reached: no DOS reports version 64
constexpr uint8_t kFailed = 1;

// Each number indexes guard_contexts_ and names a vector table entry, and busy_bit maps n to bit n
// - 1: the timer gets 0x0002, idle 0x0400. An entry 12 would collide with 0x0800, the DOS-switch
// bit of the same busy word.
enum Entry : uint8_t {
    kTimerEntry = 2,
    kKeyboardEntry = 3,
    kVideoEntry = 4,
    kDiskEntry = 5,
    kSerialEntry = 6,
    kKeyboardServiceEntry = 7,
    kPrinterEntry = 8,
    kAbsoluteReadEntry = 9,
    kAbsoluteWriteEntry = 10,
    kIdleEntry = 11,
};
} // namespace

ZANT_START_UP void Framework::framework_start(platform::Pc& pc) {
    pc_ = &pc;
    vectors_.clear();
    // Registered before install_guards hooks the first vector, so that no guard is in place
    // without its restore being arranged.
    pc.add_exit_hook(restore_vectors_at_exit, this);
    record_ = {};
    start_stack_segment_ = pc.stack_pointer().segment;
    install_guards();
    pc.add_exit_hook(framework_exit_hook, this);
}

ZANT_START_UP void Framework::install_guards() {
    if (hooks_installed_) return;
    // Has to be read before hook_guards replaces the vector; afterwards the signature test would
    // look in front of the framework's own guard.
    FarAddress timer = platform::int21::get_vector(*pc_, platform::vec::kTimer);
    sidekick_present_ = 1;
    // Reads offsets -4 to -1 from the handler; a single differing byte clears the flag.
    for (uint8_t i = 0; i < sizeof kSideKickSignature; ++i)
        if (pc_->read_byte({uint16_t(timer.offset - 4 + i), timer.segment}) !=
            kSideKickSignature[i])
            sidekick_present_ = 0;
    hotkeys_ = {};
    slot_ = {};
    // The order counts: hook_guards needs the DOS version recorded by the first call, and on DOS
    // before 2.00 the short circuit ends the program with no vector hooked.
    if (!record_machine_state() || !hook_guards()) pc_->terminate(kFailed);
    hooks_installed_ = 1;
}

// Runs while the program itself is the current process, so the DTA and PSP read here are its own;
// switch_dos_context later installs them, and the two start vectors, for a DOS-using pop-up.
ZANT_START_UP bool Framework::record_machine_state() {
    platform::Pc& pc = *pc_;
    own_dta_ = platform::int21::get_dta(pc);
    own_psp_ = platform::int21::get_psp(pc);
    start_vector_02_ = platform::int21::get_vector(pc, platform::vec::kNmi);
    start_vector_75_ = platform::int21::get_vector(pc, platform::vec::kCoprocessorError);
    dos_version_ = platform::int21::version(pc);
    indos_byte_ = platform::int21::indos_address(pc);
    CriticalErrorByte critical = locate_critical_error_byte(dos_version_, indos_byte_);
    critical_error_byte_ = critical.at;
    dos2_mode_ = critical.dos2_mode ? 1 : 0;
    return critical.found;
}

// Binds the guard to the address of its guard_contexts_ element, so the Framework object must stay
// where it is while hooked. The previous vector is copied only after hook_vector has recorded it
// in the table.
ZANT_START_UP bool Framework::hook(uint8_t number, uint8_t entry, platform::HandlerFunction guard) {
    guard_contexts_[entry] = {this, entry, platform::kNil};
    if (!vectors_.hook_vector(*pc_, number, entry,
                              pc_->bind_handler(guard, &guard_contexts_[entry])))
        return false;
    guard_contexts_[entry].previous = vectors_.entry(entry).previous;
    return true;
}

ZANT_START_UP bool Framework::hook_guards() {
    namespace v = platform::vec;
    // Stops at the first vector that cannot be hooked, and install_guards then ends the program.
    // Disk, absolute read and absolute write share one guard function, which tells them apart by
    // the entry in its context.
    bool ok = hook(v::kTimer, kTimerEntry, timer_guard) &&
              hook(v::kKeyboard, kKeyboardEntry, keyboard_guard) &&
              hook(v::kDisk, kDiskEntry, service_guard) &&
              hook(v::kKeyboardService, kKeyboardServiceEntry, keyboard_service_guard) &&
              hook(v::kAbsoluteRead, kAbsoluteReadEntry, service_guard) &&
              hook(v::kAbsoluteWrite, kAbsoluteWriteEntry, service_guard) &&
              hook(v::kDosIdle, kIdleEntry, idle_guard);
    if (ok && dos_version_ >= kOptionalGuardsVersion)
        ok = hook(v::kVideo, kVideoEntry, service_guard) &&
             hook(v::kSerial, kSerialEntry, service_guard) &&
             hook(v::kPrinter, kPrinterEntry, service_guard);
    return ok;
}

void Framework::restore_vectors_at_exit(void* self) {
    Framework& f = *static_cast<Framework*>(self);
    f.vectors_.unhook_all(*f.pc_);
}

} // namespace framework
