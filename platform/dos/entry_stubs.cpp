// Interrupt entry: one small stub per bound handler. A stub saves every register of the
// interrupted code (the full 32-bit ones: the interrupted program may use them too) on the
// interrupted stack, loads the program's own segments and moves to the program's own stack
// before any C++ runs, copies the frame into a register block there, calls the bound handler
// with it and copies the block back into the frame.
//
// Which of the program's stacks: code of ours that was interrupted is already on one (SS is the
// program's segment) and goes on below its stack pointer, past a gap; an interrupt arriving on a
// foreign stack takes the next free region of the entry stack (`dos_foreign_entry_sp`) until it
// returns, so that no frame of ours is ever overwritten.
//
// The interrupted code's stack, just below the saved frame, is what Pc::stack_pointer reports
// while the handler runs (`dos_handler_stack`): words that the handler pushes there through far
// memory (the framework's register block) land below the frame, or in the gap when the
// interrupted code was our own.
#include "platform/dos/entry_stubs.h"

#include "platform/dos/far_call.h"
#include "platform/dos/far_memory.h"

namespace platform::real_dos {
namespace {
struct Binding {
    HandlerFunction function;
    void* context;
};
static_assert(sizeof(Binding) == 8, "BINDING in the entry stub");
} // namespace
} // namespace platform::real_dos

extern "C" {
[[gnu::used, gnu::section(".entry_stack")]] alignas(
    16) char dos_interrupt_stack[platform::real_dos::kInterruptStackSize];
[[gnu::used]] uint32_t dos_foreign_entry_sp =
    uint32_t(uintptr_t(dos_interrupt_stack + sizeof dos_interrupt_stack));
[[gnu::used]] uint32_t dos_far_return_seen = 0;
[[gnu::used]] platform::FarAddress dos_handler_stack = platform::kNil;
[[gnu::used]] platform::real_dos::Binding dos_bindings[platform::real_dos::kEntryStubCount];
}

// The interrupted code's frame, from its SS:SP upwards, as the common entry leaves it: GS, FS, ES,
// DS, then the 32-bit registers in the order of PUSHAD (EDI lowest), the stub's index (where a far
// return takes its flags from), IP, CS and FLAGS. The handler sees and changes the low halves, as
// a platform::Registers block (AX, BX, CX, DX, BP, SI, DI, DS, ES, FLAGS) on the program's stack.
//
// The handler runs with `dos_handler_stack` at the frame and `dos_far_return_seen` clear (each
// entry keeps the outer values); when it has called a handler that returned with a far return,
// the entry returns the same way, its flags in the stub-index slot and the caller's flags word
// left on the caller's stack. Else it returns with IRET.
asm(R"(
    .set ENTRY_REGION, 576
    .set STUB_COUNT, 20
    .set BINDING, 8
    .set F_ES, 4
    .set F_DS, 6
    .set F_DI, 8
    .set F_SI, 12
    .set F_BP, 16
    .set F_BX, 24
    .set F_DX, 28
    .set F_CX, 32
    .set F_AX, 36
    .set F_STUB, 40
    .set F_FLAGS, 46
    .code16
    .text
    .globl dos_entry_stubs
dos_entry_stubs:
    .set stub_index, 0
    .rept STUB_COUNT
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
    subl $ENTRY_REGION, dos_foreign_entry_sp
    pushl $ENTRY_REGION         # given back on the way out
    jmp 2f
1:  movzwl %sp, %esp
    subl $32, %esp              # the gap: room for words pushed below the frame
    pushl $0
2:  movw %ax, %es
    pushl %ecx                  # the interrupted stack pointer: the frame's offset, its segment
    pushl %ebx
    pushl dos_far_return_seen   # the outer entry's
    pushl dos_handler_stack
    movl $0, dos_far_return_seen
    movw %cx, dos_handler_stack
    movw %bx, dos_handler_stack + 2
    movw %bx, %fs
    movzwl %cx, %esi
    pushw %fs:F_FLAGS(%esi)     # the register block, AX lowest
    pushw %fs:F_ES(%esi)
    pushw %fs:F_DS(%esi)
    pushw %fs:F_DI(%esi)
    pushw %fs:F_SI(%esi)
    pushw %fs:F_BP(%esi)
    pushw %fs:F_DX(%esi)
    pushw %fs:F_CX(%esi)
    pushw %fs:F_BX(%esi)
    pushw %fs:F_AX(%esi)
    movl %esp, %edx             # handler(context, block), arguments in EAX and EDX
    movzwl %fs:F_STUB(%esi), %esi
    movl dos_bindings + 4(,%esi,BINDING), %eax
    calll *dos_bindings(,%esi,BINDING)
    movl dos_far_return_seen, %edi
    movw 28(%esp), %fs          # the frame again
    movzwl 32(%esp), %esi
    popw %fs:F_AX(%esi)
    popw %fs:F_BX(%esi)
    popw %fs:F_CX(%esi)
    popw %fs:F_DX(%esi)
    popw %fs:F_BP(%esi)
    popw %fs:F_SI(%esi)
    popw %fs:F_DI(%esi)
    popw %fs:F_DS(%esi)
    popw %fs:F_ES(%esi)
    testl %edi, %edi
    jnz 3f
    popw %fs:F_FLAGS(%esi)
    jmp 4f
3:  popw %fs:F_STUB(%esi)
4:  popl dos_handler_stack
    popl dos_far_return_seen
    popl %ebx
    popl %ecx
    popl %edx
    addl %edx, dos_foreign_entry_sp
    movw %bx, %ss
    movl %ecx, %esp
    popw %gs
    popw %fs
    popw %es
    popw %ds
    testl %edi, %edi
    jnz 5f
    popal
    addw $2, %sp
    iret
5:  popal
    popfw
    lret
    .code16gcc
)");

namespace platform::real_dos {
static_assert(kEntryRegionSize == 576, "ENTRY_REGION in the entry stub");
static_assert(kEntryStubCount == 20, "STUB_COUNT in the entry stub");
namespace {

int binding_count = 0;

constexpr uint16_t kStubSize = 5; // pushw imm8 (2 bytes), jmp rel16 (3 bytes)

} // namespace
} // namespace platform::real_dos

extern "C" char dos_entry_stubs[];

namespace platform::real_dos {

FarAddress bind_entry_stub(HandlerFunction function, void* context) {
    int index = 0;
    while (index < binding_count &&
           (dos_bindings[index].function != function || dos_bindings[index].context != context)) {
        ++index;
    }
    if (index == binding_count) {
        if (binding_count == kEntryStubCount) return kNil;
        dos_bindings[binding_count++] = {function, context};
    }
    return {uint16_t(uintptr_t(dos_entry_stubs) + index * kStubSize), own_segment()};
}

} // namespace platform::real_dos
