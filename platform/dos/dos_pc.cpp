/*
 * Carries out machine access directly for bytes, ports and the interrupt flag, and through
 * dos_far_call for interrupt handlers. The entry stubs share dos_handler_stack with it: an entry
 * sets it and puts the outer value back on return, and the stack pointer methods and
 * call_escapable work from it. An escape needs a call_escapable still running, whose saved stack
 * pointer it reloads.
 */
#include "platform/dos/dos_pc.h"

#include "platform/dos/entry_stubs.h"
#include "platform/dos/escape.h"
#include "platform/dos/far_call.h"
#include "platform/dos/far_memory.h"
#include "platform/dos/runtime.h"

extern "C" char __stack_bottom[];
extern "C" char __stack_top[];

namespace platform::real_dos {
namespace {

// The thunk's far call reads the offset from the lower word: 1234h:0010h becomes 12340010h.
uint32_t as_target(FarAddress at) {
    return uint32_t(at.segment) << 16 | at.offset;
}

FarAddress real_stack_pointer() {
    uint16_t sp;
    uint16_t ss;
    asm volatile("movw %%sp, %0\n\tmovw %%ss, %1" : "=rm"(sp), "=rm"(ss));
    return {sp, ss};
}

// Whether `top` lies above `sp` in the same one of the program's two stacks, where frames of
// the running code live.
bool above_live_frames(uint16_t top, uint16_t sp) {
    auto in = [](uint16_t at, uintptr_t bottom, uintptr_t limit) {
        // The limit itself counts as inside, because the pointer of an empty stack equals its top.
        return at >= bottom && at <= limit;
    };
    auto interrupt_bottom = uintptr_t(dos_interrupt_stack);
    auto interrupt_limit = interrupt_bottom + kInterruptStackSize;
    auto main_bottom = uintptr_t(__stack_bottom);
    auto main_limit = uintptr_t(__stack_top);
    bool same =
        (in(top, interrupt_bottom, interrupt_limit) && in(sp, interrupt_bottom, interrupt_limit)) ||
        (in(top, main_bottom, main_limit) && in(sp, main_bottom, main_limit));
    // Stacks grow down, so live frames start at `sp`: with sp 2000h, a function started at top
    // 2100h would overwrite them.
    return same && top > sp;
}

// After a handler returns, the interrupt flag is the one it returned, as after its IRET.
void take_interrupt_flag(const Registers& regs) {
    if (regs.flags & flag::kInterrupt) {
        asm volatile("sti" ::: "memory");
    } else {
        asm volatile("cli" ::: "memory");
    }
}

} // namespace
} // namespace platform::real_dos

namespace platform {

using namespace real_dos;

uint8_t Pc::read_byte(FarAddress at) {
    return far_read_byte(at.segment, at.offset);
}

void Pc::write_byte(FarAddress at, uint8_t value) {
    far_write_byte(at.segment, at.offset, value);
}

FarAddress Pc::far_address_of(const void* object) {
    return {uint16_t(uintptr_t(object)), own_segment()};
}

uint8_t Pc::in(uint16_t port) {
    uint8_t value;
    asm volatile("inb %w1, %0" : "=a"(value) : "Nd"(port));
    return value;
}

void Pc::out(uint16_t port, uint8_t value) {
    asm volatile("outb %0, %w1" : : "a"(value), "Nd"(port));
}

void Pc::disable_interrupts() {
    asm volatile("cli" ::: "memory");
}

void Pc::enable_interrupts() {
    asm volatile("sti" ::: "memory");
}

bool Pc::interrupts_enabled() {
    uint16_t flags;
    asm volatile("pushfw\n\tpopw %0" : "=rm"(flags));
    return (flags & flag::kInterrupt) != 0;
}

void Pc::halt() {
    // STI holds interrupts off for one more instruction, so none can slip in before HLT and leave
    // it waiting; POPFW puts the caller's flag back.
    asm volatile("pushfw\n\tsti\n\thlt\n\tpopfw" ::: "memory");
}

void Pc::interrupt(uint8_t number, Registers& regs) {
    dos_far_call(&regs, as_target(vector_of(number)), 0);
    // The thunk restores its caller's flags on the way out, so the handler's interrupt flag has to
    // be applied here.
    take_interrupt_flag(regs);
}

void Pc::call_handler(FarAddress handler, Registers& regs) {
    // The handler gets the block's FLAGS, so regs.flags must be filled in beforehand.
    dos_far_call(&regs, as_target(handler), 1);
    take_interrupt_flag(regs);
}

FarAddress Pc::bind_handler(HandlerFunction function, void* context) {
    return bind_entry_stub(function, context);
}

FarAddress Pc::stack_pointer() {
    if (!dos_handler_stack.is_nil()) return dos_handler_stack;
    return real_stack_pointer();
}

void Pc::set_stack_pointer(FarAddress top) {
    // SS:SP itself stays put; the stub returns through its own saved frame pointer, whatever is
    // set here.
    dos_handler_stack = top;
}

bool Pc::call_escapable(EscapableFunction function, void* context) {
    FarAddress stack = dos_handler_stack;
    bool move = !stack.is_nil() && stack.segment == own_segment() &&
                !above_live_frames(stack.offset, real_stack_pointer().offset);
    // Rounds down to a multiple of 4 (1236h gives 1234h); 0 keeps the current stack.
    return dos_call_escapable(function, context, move ? stack.offset & ~3u : 0) != 0;
}

void Pc::escape() {
    dos_escape();
}

bool Pc::add_exit_hook(ExitHook hook, void* context) {
    return real_dos::add_exit_hook(hook, context);
}

void Pc::terminate(uint8_t exit_code) {
    exit_program(exit_code);
}

FarAddress Pc::heap_top() {
    return real_dos::heap_top();
}

FarAddress Pc::startup_vector(uint8_t number) {
    return start_vector(number);
}

} // namespace platform
