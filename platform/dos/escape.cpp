// call_escapable and escape: a setjmp-like pair that also keeps the entry-stack state, so that
// escaping from inside a handler of ours (or from a call into foreign code) leaves nothing behind.
#include "platform/dos/escape.h"

asm(R"(
    .code16
    .text
    .globl dos_call_escapable
    .globl dos_escape
# uint32_t dos_call_escapable(EscapableFunction f, void* context, uint32_t stack_top)
dos_call_escapable:
    pushl %ebp
    pushl %ebx
    pushl %esi
    pushl %edi
    pushl dos_foreign_entry_sp
    pushl dos_far_call_frame
    pushl dos_far_return_seen
    pushl dos_escape_sp
    movl %esp, dos_escape_sp
    movl 36(%esp), %eax                 # f
    movl 40(%esp), %edx                 # context
    movl 44(%esp), %ecx                 # stack top, 0 for this stack
    movl %esp, %ebx
    testl %ecx, %ecx
    jz 1f
    movl %ecx, %esp
1:  pushl %edx
    xchgl %eax, %edx                    # the context in EAX too
    calll *%edx
    movl %ebx, %esp
    movl $1, %eax
    jmp 2f
dos_escape:
    movl dos_escape_sp, %esp
    xorl %eax, %eax
2:  popl dos_escape_sp
    popl dos_far_return_seen
    popl dos_far_call_frame
    popl dos_foreign_entry_sp
    popl %edi
    popl %esi
    popl %ebx
    popl %ebp
    retl
    .code16gcc
)");

extern "C" {
[[gnu::used]] uint32_t dos_escape_sp = 0;
}
