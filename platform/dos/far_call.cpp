// The far-call thunk: loads a register block, calls a handler as an interrupt would (FLAGS word,
// then the far return address on the stack) and stores what the handler returned in the block.
//
// INT n is the same call with the vector of n as the target and the current flags pushed; calling a
// previous handler pushes the interrupted caller's flags from the block instead. A handler returns
// with IRET, or, as INT 25h and 26h do, with a far return that leaves the flags word on the stack;
// the thunk tells the two apart by the stack pointer and reports the second in
// `dos_far_return_seen`, so that the entry stub returns to its own caller the same way.
//
// `dos_far_call_frame` marks the thunk's own frame while the handler runs (calls nest, and each
// puts back the outer mark), so that the thunk finds it again whatever the handler left on the
// stack.
#include "platform/dos/far_call.h"

asm(R"(
    .code16
    .text
    .globl dos_far_call
# uint32_t dos_far_call(Registers* regs, uint32_t target, uint32_t push_block_flags)
dos_far_call:
    pushfl
    pushl %ebp
    pushl %ebx
    pushl %esi
    pushl %edi
    pushl dos_far_call_frame
    movl %esp, dos_far_call_frame
    movl 28(%esp), %ebp                 # regs
    pushl 32(%esp)                      # the target, as a far pointer
    pushfw                              # the flags word of the handler's frame
    cmpl $0, 42(%esp)
    je 1f
    movw 18(%ebp), %ax
    movw %ax, (%esp)
1:  movw 16(%ebp), %es
    movw 0(%ebp), %ax
    movw 2(%ebp), %bx
    movw 4(%ebp), %cx
    movw 6(%ebp), %dx
    movw 10(%ebp), %si
    movw 12(%ebp), %di
    pushw 14(%ebp)
    movw 8(%ebp), %bp
    popw %ds
    cli
    lcallw *%ss:2(%esp)
    pushfw
    cli
    pushw %ds
    pushw %bp
    movl %cs:dos_far_call_frame, %ebp
    movl 28(%ebp), %ebp
    popw 8(%ebp)
    popw 14(%ebp)
    popw 18(%ebp)
    movw %ax, 0(%ebp)
    movw %bx, 2(%ebp)
    movw %cx, 4(%ebp)
    movw %dx, 6(%ebp)
    movw %si, 10(%ebp)
    movw %di, 12(%ebp)
    movw %es, 16(%ebp)
    movl %cs:dos_far_call_frame, %eax
    movl %eax, %ecx
    subl %esp, %ecx                     # 4 after an IRET, 6 after a far return
    movl %eax, %esp
    movw %ss, %bx
    movw %bx, %ds
    movw %bx, %es
    cmpl $6, %ecx
    jne 2f
    movl $1, dos_far_return_seen
2:  popl dos_far_call_frame
    popl %edi
    popl %esi
    popl %ebx
    popl %ebp
    popfl
    retl
    .code16gcc
)");

extern "C" {
[[gnu::used]] uint32_t dos_far_call_frame = 0;
}
