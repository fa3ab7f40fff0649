// The activation of a pop-up: the register block on the interrupted program's stack, the switch to
// the procedure's own stack, the escape context, the DOS-context switch around a DOS-using
// procedure, and the way back to the interrupted program.
#include "framework/framework.h"

#include "framework/dos_calls.h"
#include "platform/dos_functions.h"
#include "platform/interrupt_numbers.h"

namespace framework {

namespace {
constexpr uint16_t kDosSwitchBit = 0x0800; // of busy_word: the DOS context is half switched
constexpr uint16_t kArgumentBytes = 4;     // the far address of the register block
constexpr uint16_t kBlockWords = 10;
} // namespace

void Framework::push(uint16_t word) {
    FarAddress sp = pc_->stack_pointer();
    sp.offset = uint16_t(sp.offset - 2);
    pc_->write_word(sp, word);
    pc_->set_stack_pointer(sp);
}

uint16_t Framework::pop() {
    FarAddress sp = pc_->stack_pointer();
    uint16_t word = pc_->read_word(sp);
    pc_->set_stack_pointer(sp.plus(2));
    return word;
}

// Interrupts are disabled and `regs` are the interrupted program's registers.
void Framework::activate(RegisterBlock& regs) {
    platform::Pc& pc = *pc_;
    pending_ticks_ = 0;
    block_ = regs;
    block_.set_flag(platform::flag::kInterrupt, false); // the flags at the moment of activation
    const uint16_t words[kBlockWords] = {block_.ax, block_.bx, block_.cx, block_.dx, block_.bp,
                                         block_.si, block_.di, block_.ds, block_.es, block_.flags};
    for (int i = kBlockWords - 1; i >= 0; --i)
        push(words[i]); // AX lowest
    FarAddress block = pc.stack_pointer();
    FarAddress procedure = pc.far_address_of(&slot_.procedure);
    push(procedure.segment);
    push(procedure.offset);

    pc.set_stack_pointer(slot_.stack);
    pc.enable_interrupts();
    push(block.segment);
    push(block.offset);
    push(active_slot_);
    pc.disable_interrupts();
    push(escape_.stack_segment);
    push(escape_.stack_pointer);
    push(escape_.resume_point);
    push(block.segment); // the procedure's argument
    push(block.offset);

    if (slot_.uses_dos)
        dos_context_call();
    else
        run_procedure(kResumeActivation);

    // The resume point of both ways out of the procedure.
    pc.disable_interrupts();
    escape_.resume_point = pop();
    escape_.stack_pointer = pop();
    escape_.stack_segment = pop();
    if (pop() == 1) slot_.busy = 0;
    block.offset = pop();
    block.segment = pop();
    const uint16_t left[kBlockWords] = {block_.ax, block_.bx, block_.cx, block_.dx, block_.bp,
                                        block_.si, block_.di, block_.ds, block_.es, block_.flags};
    for (uint16_t i = 0; i < kBlockWords; ++i)
        pc.write_word(block.plus(uint16_t(2 * i)), left[i]);
    pc.set_stack_pointer(block);
    regs.ax = pop();
    regs.bx = pop();
    regs.cx = pop();
    regs.dx = pop();
    regs.bp = pop();
    regs.si = pop();
    regs.di = pop();
    regs.ds = pop();
    regs.es = pop();
    pop(); // FLAGS: the interrupted program gets those of its own return frame
}

// Runs the slot's procedure on its stack, so that escape_to_interrupted leaves it from any depth;
// either way the stack is left with the procedure's argument discarded.
void Framework::run_procedure(uint16_t resume_point) {
    FarAddress sp = pc_->stack_pointer();
    escape_ = {sp.segment, sp.offset, resume_point};
    if (resume_point == kResumeDosContext) busy_word_ = uint16_t(busy_word_ & ~kDosSwitchBit);
    pc_->enable_interrupts();
    pc_->call_escapable(call_procedure, this);
    pc_->disable_interrupts();
    if (resume_point == kResumeDosContext) busy_word_ = uint16_t(busy_word_ | kDosSwitchBit);
    pc_->set_stack_pointer(
        {uint16_t(escape_.stack_pointer + kArgumentBytes), escape_.stack_segment});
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
    saved_dos_.break_state = dos::get_break(pc);
    dos::set_break(pc, 0);
    saved_dos_.vector_02 = dos::get_vector(pc, v::kNmi);
    saved_dos_.vector_1b = dos::get_vector(pc, v::kCtrlBreak);
    saved_dos_.vector_23 = dos::get_vector(pc, v::kCtrlC);
    saved_dos_.vector_24 = dos::get_vector(pc, v::kCriticalError);
    saved_dos_.vector_75 = dos::get_vector(pc, v::kCoprocessorError);
    FarAddress harmless = pc.bind_handler(return_at_once, this);
    dos::set_vector(pc, v::kCtrlBreak, harmless);
    dos::set_vector(pc, v::kCtrlC, harmless);
    dos::set_vector(pc, v::kCriticalError, pc.bind_handler(critical_error_answer, this));
    dos::set_vector(pc, v::kNmi, start_vector_02_);
    dos::set_vector(pc, v::kCoprocessorError, start_vector_75_);
    saved_dos_.dta = dos::get_dta(pc);
    dos::set_dta(pc, own_dta_);
    saved_dos_.psp = dos::get_psp(pc);
    dos::set_psp(pc, own_psp_);
}

void Framework::restore_dos_context() {
    namespace v = platform::vec;
    platform::Pc& pc = *pc_;
    dos::set_psp(pc, saved_dos_.psp);
    dos::set_dta(pc, saved_dos_.dta);
    dos::set_vector(pc, v::kNmi, saved_dos_.vector_02);
    dos::set_vector(pc, v::kCtrlBreak, saved_dos_.vector_1b);
    dos::set_vector(pc, v::kCtrlC, saved_dos_.vector_23);
    dos::set_vector(pc, v::kCriticalError, saved_dos_.vector_24);
    dos::set_vector(pc, v::kCoprocessorError, saved_dos_.vector_75);
    dos::set_break(pc, saved_dos_.break_state);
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
    pc_->set_stack_pointer({escape_.stack_pointer, escape_.stack_segment});
    pc_->enable_interrupts();
    pc_->escape();
}

} // namespace framework
