// Going resident with the memory the program needs, removal from memory, and the exit hook.
#include "framework/framework.h"

#include "platform/int21.h"
#include "platform/interrupt_numbers.h"
#include "platform/psp.h"
#include "platform/start_up.h"

namespace framework {

namespace {
constexpr uint8_t kRestoredAtKeep[] = {platform::vec::kDivideError, platform::vec::kNmi,
                                       platform::vec::kCtrlC, platform::vec::kCoprocessorError};
} // namespace

uint16_t Framework::resident_paragraphs() {
    FarAddress top = pc_->heap_top();
    uint16_t segment = uint16_t(top.segment + top.offset / 16); // normalised: offset below 16
    return uint16_t(segment - own_psp_ + 1);
}

ZANT_START_UP bool Framework::go_resident() {
    if (sidekick_present_) return false;
    uint16_t paragraphs = resident_paragraphs();
    resident_ = 1;
    // No handler of the program's run-time may stay in place for other programs.
    for (uint8_t number : kRestoredAtKeep)
        platform::int21::set_vector(*pc_, number, pc_->startup_vector(number));
    platform::int21::keep(*pc_, 0, paragraphs);
    resident_ = 0;
    return false;
}

bool Framework::remove_from_memory() {
    platform::Pc& pc = *pc_;
    for (uint8_t entry = 1; entry <= VectorTable::kEntries; ++entry) {
        const VectorEntry& e = vectors_.entry(entry);
        if (e.in_use && !(platform::int21::get_vector(pc, e.number) == e.handler))
            return false; // taken over
    }
    disable_hotkeys();
    hooks_installed_ = 0;
    vectors_.unhook_all(pc);
    unregister_resident();
    for (uint16_t handle = 0; handle < platform::psp::kHandles; ++handle)
        platform::int21::close(pc, handle);
    platform::int21::free(pc, pc.read_word({platform::psp::kEnvironment, own_psp_}));
    platform::int21::free(pc, own_psp_);
    return true;
}

void Framework::framework_exit_hook(void* self) {
    Framework& f = *static_cast<Framework*>(self);
    f.unregister_resident();
    f.disable_hotkeys();
    if (!f.resident_) return;
    // Ending while it runs as the resident copy, that is inside a pop-up.
    f.remove_from_memory();
    // DOS must not end the process under a pop-up: go back to the interrupted program, removed or
    // (refused) left in memory with its hotkeys off.
    if (f.pc_->stack_pointer().segment != f.start_stack_segment_) f.escape_to_interrupted();
}

} // namespace framework
