// Interrupt entry: one small stub per bound handler. A stub saves every register of the
// interrupted code (the full 32-bit ones: the interrupted program may use them too) on the
// interrupted stack, loads the program's own segments and moves to the program's own stack
// before any C++ runs, and hands the frame to `dos_dispatch`.
//
// Which of the program's stacks: code of ours that was interrupted is already on one (SS is the
// program's segment) and goes on below its stack pointer; an interrupt arriving on a foreign
// stack takes `dos_foreign_entry_sp`, which the far-call thunk lowers while code of ours waits in a
// call to foreign code, so that no frame of ours is ever overwritten.
#include "platform/dos/entry_stubs.h"

#include "platform/dos/far_call.h"
#include "platform/dos/far_memory.h"

extern "C" {
alignas(16) char dos_interrupt_stack[platform::dos::kInterruptStackSize];
uint32_t dos_foreign_entry_sp = uint32_t(uintptr_t(dos_interrupt_stack + sizeof dos_interrupt_stack));
uint32_t dos_far_return_seen = 0;
uint32_t dos_dispatch(uint32_t frame_segment, uint32_t frame_offset);
}

asm(R"(
    .code16
    .text
    .globl dos_entry_stubs
dos_entry_stubs:
    .set stub_index, 0
    .rept 20
    .byte 0x6a, stub_index              # pushw imm8
    .byte 0xe9                          # jmp rel16, never shortened: every stub is 5 bytes
    .word dos_entry_common - . - 2
    .set stub_index, stub_index + 1
    .endr

dos_entry_common:
    pushal
    pushw %ds
    pushw %es
    pushw %fs
    pushw %gs
    movw %cs, %ax
    movw %ax, %ds
    movw %ss, %bx
    movl %esp, %ecx
    cmpw %ax, %bx
    je 1f
    movw %ax, %ss
    movl dos_foreign_entry_sp, %esp
    jmp 2f
1:  movzwl %sp, %esp
2:  movw %ax, %es
    pushl %ecx
    pushl %ebx
    movzwl %cx, %ecx
    pushl %ecx
    pushl %ebx
    calll dos_dispatch
    addl $8, %esp
    popl %ebx
    popl %ecx
    movw %bx, %ss
    movl %ecx, %esp
    popw %gs
    popw %fs
    popw %es
    popw %ds
    testl %eax, %eax
    jnz 3f
    popal
    addw $2, %sp
    iret
3:  popal
    popfw
    lret
    .code16gcc
)");

namespace platform::dos {
namespace {

// The interrupted code's frame, from its SS:SP upwards, as the common entry leaves it.
namespace frame {
constexpr uint16_t kEs = 4, kDs = 6, kDi = 8, kSi = 12, kBp = 16, kBx = 24, kDx = 28, kCx = 32,
                   kAx = 36, kStubIndex = 40, kFlags = 46;
} // namespace frame

struct Binding {
    HandlerFunction function;
    void* context;
};

Binding bindings[kEntryStubCount];
int binding_count = 0;

constexpr uint16_t kStubSize = 5; // pushw imm8 (2 bytes), jmp rel16 (3 bytes)

} // namespace
} // namespace platform::dos

extern "C" char dos_entry_stubs[];

namespace platform::dos {

FarAddress bind_entry_stub(HandlerFunction function, void* context) {
    int index = 0;
    while (index < binding_count &&
           (bindings[index].function != function || bindings[index].context != context)) {
        ++index;
    }
    if (index == binding_count) {
        if (binding_count == kEntryStubCount) return kNil;
        bindings[binding_count++] = {function, context};
    }
    return {uint16_t(uintptr_t(dos_entry_stubs) + index * kStubSize), own_segment()};
}

} // namespace platform::dos

using namespace platform::dos;

// Runs on the program's own stack. Gives 0 to return with IRET, 1 to return as the previous
// handler did when it left the caller's flags word on the stack (INT 25h and 26h do).
extern "C" uint32_t dos_dispatch(uint32_t frame_segment, uint32_t frame_offset) {
    auto seg = uint16_t(frame_segment);
    auto at = [&](uint16_t field) { return uint16_t(frame_offset + field); };
    platform::Registers regs{
        far_read_word(seg, at(frame::kAx)), far_read_word(seg, at(frame::kBx)),
        far_read_word(seg, at(frame::kCx)), far_read_word(seg, at(frame::kDx)),
        far_read_word(seg, at(frame::kBp)), far_read_word(seg, at(frame::kSi)),
        far_read_word(seg, at(frame::kDi)), far_read_word(seg, at(frame::kDs)),
        far_read_word(seg, at(frame::kEs)), far_read_word(seg, at(frame::kFlags)),
    };
    const Binding& binding = bindings[far_read_word(seg, at(frame::kStubIndex))];
    uint32_t outer_far_return = dos_far_return_seen;
    dos_far_return_seen = 0;
    binding.function(binding.context, regs);
    uint32_t far_return = dos_far_return_seen;
    dos_far_return_seen = outer_far_return;

    far_write_word(seg, at(frame::kAx), regs.ax);
    far_write_word(seg, at(frame::kBx), regs.bx);
    far_write_word(seg, at(frame::kCx), regs.cx);
    far_write_word(seg, at(frame::kDx), regs.dx);
    far_write_word(seg, at(frame::kBp), regs.bp);
    far_write_word(seg, at(frame::kSi), regs.si);
    far_write_word(seg, at(frame::kDi), regs.di);
    far_write_word(seg, at(frame::kDs), regs.ds);
    far_write_word(seg, at(frame::kEs), regs.es);
    // A far return keeps the caller's flags word on its stack and loads the result from the
    // stub-index slot; an IRET loads it from the frame.
    far_write_word(seg, at(far_return ? frame::kStubIndex : frame::kFlags), regs.flags);
    return far_return;
}
