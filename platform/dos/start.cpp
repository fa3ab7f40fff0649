// Start-up of a .COM program built by the compiler's 16-bit mode.
//
// DOS enters at 100h with CS = DS = ES = SS = the PSP. The entry code there, in 8086 instructions
// only, checks that DOS gave the program memory enough, moves the start-up code from the end of
// the file to its place above the stacks (see com.ld) and goes on in it; all the rest is start-up
// code, given back when the program stays resident.
//
// The compiled code needs a 386: before any 32-bit instruction the start-up tells an 8086 or 286
// by the FLAGS bits 12 to 15 (always set on the 8086, never settable on the 286 in real mode) and
// ends with a message on those. The compiled code addresses through ESP and assumes SS = DS = ES,
// so the start-up loads a stack of its own whose ESP has a zero upper half, clears the
// uninitialised data, marks the stacks (5Ah; a measurement reads how deep they were used), gives
// back the memory beyond the program (a .COM is handed the largest free block) and runs the C++
// run-time before the program's main.
#include "platform/dos/runtime.h"
#include "platform/start_up.h"

asm(R"(
    .code16
    .section .text.start, "ax"
    .globl _start
_start:
    cld
    movw 2, %bx                 # first segment beyond the block DOS gave us
    movw %cs, %ax
    subw %ax, %bx
    cmpw $__paragraphs, %bx
    jb 1f
    std                         # the start-up code up to its place, from its last byte down:
    movw $__start_up_load_last, %si  # the two places may overlap
    movw $__start_up_last, %di
    movw $__start_up_bytes, %cx
    rep movsb
    cld
    jmp dos_start_up
1:  movw $no_memory_message, %dx
    movb $0x09, %ah
    int $0x21
    movw $0x4c01, %ax
    int $0x21
no_memory_message:
    .ascii "Not enough memory\r\n$"

    .section .start_up, "ax"
dos_start_up:
    pushfw
    popw %dx                    # the flags as DOS left them
    movw %dx, %ax
    andw $0x0fff, %ax
    pushw %ax
    popfw
    pushfw
    popw %ax
    andw $0xf000, %ax
    cmpw $0xf000, %ax
    je 2f                       # an 8086 or 80186
    movw %dx, %ax
    orw $0xf000, %ax
    pushw %ax
    popfw
    pushfw
    popw %ax
    pushw %dx
    popfw
    testw $0xf000, %ax
    jz 2f                       # a 286
    cli
    movl $__stack_top, %esp
    movw $__bss_start, %di
    movw $__bss_end, %cx
    subw %di, %cx
    xorb %al, %al
    rep stosb
    movw $__stacks_start, %di
    movw $__stack_top, %cx
    subw %di, %cx
    movb $0x5a, %al
    rep stosb
    sti
    movw $__paragraphs, %bx     # ES is the PSP: shrink the block to the program
    movb $0x4a, %ah
    int $0x21
    calll dos_start
2:  movw $no_386_message, %dx
    movb $0x09, %ah
    int $0x21
    movw $0x4c01, %ax
    int $0x21
no_386_message:
    .ascii "This program needs a 386 or later\r\n$"
    .code16gcc
    .text
)");

extern "C" {
using Constructor = void (*)();
extern Constructor __init_array_start[];
extern Constructor __init_array_end[];

[[noreturn, gnu::used]] ZANT_START_UP void dos_start() {
    platform::real_dos::record_start_vectors();
    for (Constructor* c = __init_array_start; c != __init_array_end; ++c)
        (*c)();
    platform::real_dos::exit_program(uint8_t(platform::real_dos::program_main()));
}
}
