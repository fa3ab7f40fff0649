// The activation of a pop-up: the register block of the interrupted program, the switch to the
// procedure's own stack, the escape context, the DOS-context switch around a DOS-using procedure,
// and the way back to the interrupted program.
#include "framework/framework.h"

#include "platform/dos_functions.h"
#include "platform/int21.h"
#include "platform/interrupt_numbers.h"

namespace framework {

namespace {
constexpr uint16_t kDosSwitchBit = 0x0800; // of busy_word: the DOS context is half switched
} // namespace

// Interrupts are disabled and `regs` are the interrupted program's registers.
void Framework::activate(RegisterBlock& regs) {
    pending_ticks_ = 0;
    block_ = regs;
    block_.set_flag(platform::flag::kInterrupt, false); // the flags at the moment of activation
    uint8_t slot = active_slot_;
    EscapeContext outer = escape_; // kept on this activation's own stack, so activations nest
    uint8_t outer_reads = reads_before_popup_;
    uint8_t reads = reads_in_progress_;
    reads_before_popup_ = reads;

    // Once, and once more for every press of the hotkey meanwhile, before the interrupted program
    // goes on: the keys typed for those windows reach them, in order. Not after a removal.
    for (;;) {
        if (slot_.uses_dos)
            dos_context_call();
        else
            run_procedure(kResumeActivation);
        // The resume point of both ways out of the procedure.
        pc_->disable_interrupts();
        if (presses_kept_ == 0 || hotkeys_enabled_ != 1) break;
        --presses_kept_;
    }
    presses_kept_ = 0;
    reads_in_progress_ = reads; // also when the procedure was left from inside a read
    reads_before_popup_ = outer_reads;
    escape_ = outer;
    if (slot == 1) slot_.busy = 0;
    regs.ax = block_.ax; // as the procedure left them; FLAGS come from the return frame
    regs.bx = block_.bx;
    regs.cx = block_.cx;
    regs.dx = block_.dx;
    regs.bp = block_.bp;
    regs.si = block_.si;
    regs.di = block_.di;
    regs.ds = block_.ds;
    regs.es = block_.es;
}

// Runs the slot's procedure on the slot's stack, so that escape_to_interrupted leaves it from any
// depth; both ways end here, back on the interrupted stack.
void Framework::run_procedure(uint16_t resume_point) {
    FarAddress interrupted = pc_->stack_pointer();
    pc_->set_stack_pointer(slot_.stack);
    escape_ = {slot_.stack.segment, slot_.stack.offset, resume_point};
    if (resume_point == kResumeDosContext) busy_word_ = uint16_t(busy_word_ & ~kDosSwitchBit);
    pc_->enable_interrupts();
    pc_->call_escapable(call_procedure, this);
    pc_->disable_interrupts();
    if (resume_point == kResumeDosContext) busy_word_ = uint16_t(busy_word_ | kDosSwitchBit);
    pc_->set_stack_pointer(interrupted);
}

void Framework::call_procedure(void* self) {
    Framework& f = *static_cast<Framework*>(self);
    f.slot_.procedure(f.slot_.context, &f.block_);
}

void Framework::dos_context_call() {
    busy_word_ = uint16_t(busy_word_ | kDosSwitchBit);
    pc_->enable_interrupts();
    switch_dos_context();
    run_procedure(kResumeDosContext);
    pc_->enable_interrupts();
    restore_dos_context();
    pc_->disable_interrupts();
    busy_word_ = uint16_t(busy_word_ & ~kDosSwitchBit);
}

void Framework::switch_dos_context() {
    namespace v = platform::vec;
    platform::Pc& pc = *pc_;
    saved_dos_.break_state = platform::int21::get_break(pc);
    platform::int21::set_break(pc, 0);
    saved_dos_.vector_02 = platform::int21::get_vector(pc, v::kNmi);
    saved_dos_.vector_1b = platform::int21::get_vector(pc, v::kCtrlBreak);
    saved_dos_.vector_23 = platform::int21::get_vector(pc, v::kCtrlC);
    saved_dos_.vector_24 = platform::int21::get_vector(pc, v::kCriticalError);
    saved_dos_.vector_75 = platform::int21::get_vector(pc, v::kCoprocessorError);
    FarAddress harmless = pc.bind_handler(return_at_once, this);
    platform::int21::set_vector(pc, v::kCtrlBreak, harmless);
    platform::int21::set_vector(pc, v::kCtrlC, harmless);
    platform::int21::set_vector(pc, v::kCriticalError,
                                pc.bind_handler(critical_error_answer, this));
    platform::int21::set_vector(pc, v::kNmi, start_vector_02_);
    platform::int21::set_vector(pc, v::kCoprocessorError, start_vector_75_);
    saved_dos_.dta = platform::int21::get_dta(pc);
    platform::int21::set_dta(pc, own_dta_);
    saved_dos_.psp = platform::int21::get_psp(pc);
    platform::int21::set_psp(pc, own_psp_);
}

void Framework::restore_dos_context() {
    namespace v = platform::vec;
    platform::Pc& pc = *pc_;
    platform::int21::set_psp(pc, saved_dos_.psp);
    platform::int21::set_dta(pc, saved_dos_.dta);
    platform::int21::set_vector(pc, v::kNmi, saved_dos_.vector_02);
    platform::int21::set_vector(pc, v::kCtrlBreak, saved_dos_.vector_1b);
    platform::int21::set_vector(pc, v::kCtrlC, saved_dos_.vector_23);
    platform::int21::set_vector(pc, v::kCriticalError, saved_dos_.vector_24);
    platform::int21::set_vector(pc, v::kCoprocessorError, saved_dos_.vector_75);
    platform::int21::set_break(pc, saved_dos_.break_state);
}

// A critical error during the pop-up fails the DOS call (DOS 2 knows no "fail": ignore it); no
// prompt, and the interrupted program is never aborted.
void Framework::critical_error_answer(void* self, RegisterBlock& regs) {
    Framework& f = *static_cast<Framework*>(self);
    regs.set_al(f.dos2_mode_ ? platform::dos_value::kIgnore : platform::dos_value::kFail);
}

void Framework::return_at_once(void*, RegisterBlock&) {}

void Framework::escape_to_interrupted() {
    pc_->disable_interrupts();
    pc_->escape(); // to the innermost call_escapable: the current escape context's resume point
    __builtin_unreachable(); // escape does not return, whatever implements it
}

} // namespace framework
