// Interrupt entry: one small stub per bound handler. A stub saves every register of the
// interrupted code (the full 32-bit ones: the interrupted program may use them too) on the
// interrupted stack, loads the program's own segments and moves to the program's own stack
// before any C++ runs, and hands the frame to `dos_dispatch`.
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

extern "C" {
[[gnu::used, gnu::section(".entry_stack")]] alignas(16) char
    dos_interrupt_stack[platform::dos::kInterruptStackSize];
[[gnu::used]] uint32_t dos_foreign_entry_sp = uint32_t(uintptr_t(dos_interrupt_stack + sizeof dos_interrupt_stack));
[[gnu::used]] uint32_t dos_far_return_seen = 0;
[[gnu::used]] platform::FarAddress dos_handler_stack = platform::kNil;
uint32_t dos_dispatch(uint32_t frame_segment, uint32_t frame_offset);
}

asm(R"(
    .set ENTRY_REGION, 1024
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
    subl $ENTRY_REGION, dos_foreign_entry_sp
    pushl $ENTRY_REGION         # given back on the way out
    jmp 2f
1:  movzwl %sp, %esp
    subl $32, %esp              # the gap: room for words pushed below the frame
    pushl $0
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
    popl %edx
    addl %edx, dos_foreign_entry_sp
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
static_assert(kEntryRegionSize == 1024, "ENTRY_REGION in the entry stub");
namespace {

// The interrupted code's frame, from its SS:SP upwards, as the common entry leaves it.
struct EntryFrame {
    uint16_t gs, fs, es, ds;
    uint32_t edi, esi, ebp, esp, ebx, edx, ecx, eax; // in the order of PUSHAD, lowest first
    uint16_t stub_index;                             // the result flags for a far return
    uint16_t ip, cs, flags;
};
static_assert(sizeof(EntryFrame) == 48);

constexpr uint16_t kFrameWords = sizeof(EntryFrame) / 2;

void copy_frame_in(uint16_t segment, uint16_t offset, EntryFrame& frame) {
    auto* words = reinterpret_cast<uint16_t*>(&frame);
    for (uint16_t i = 0; i < kFrameWords; ++i) words[i] = far_read_word(segment, offset + 2 * i);
}

void copy_frame_out(const EntryFrame& frame, uint16_t segment, uint16_t offset) {
    auto* words = reinterpret_cast<const uint16_t*>(&frame);
    for (uint16_t i = 0; i < kFrameWords; ++i) far_write_word(segment, offset + 2 * i, words[i]);
}

// The low halves of the 32-bit registers are what a 16-bit handler sees and changes.
void set_low(uint32_t& full, uint16_t low) { full = (full & 0xFFFF0000u) | low; }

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
extern "C" [[gnu::used]] uint32_t dos_dispatch(uint32_t frame_segment, uint32_t frame_offset) {
    auto segment = uint16_t(frame_segment);
    auto offset = uint16_t(frame_offset);
    EntryFrame frame;
    copy_frame_in(segment, offset, frame);
    platform::Registers regs{uint16_t(frame.eax), uint16_t(frame.ebx), uint16_t(frame.ecx),
                             uint16_t(frame.edx), uint16_t(frame.ebp), uint16_t(frame.esi),
                             uint16_t(frame.edi), frame.ds, frame.es, frame.flags};
    const Binding& binding = bindings[frame.stub_index];
    uint32_t outer_far_return = dos_far_return_seen;
    platform::FarAddress outer_stack = dos_handler_stack;
    dos_far_return_seen = 0;
    dos_handler_stack = {offset, segment};
    binding.function(binding.context, regs);
    uint32_t far_return = dos_far_return_seen;
    dos_far_return_seen = outer_far_return;
    dos_handler_stack = outer_stack;

    set_low(frame.eax, regs.ax);
    set_low(frame.ebx, regs.bx);
    set_low(frame.ecx, regs.cx);
    set_low(frame.edx, regs.dx);
    set_low(frame.ebp, regs.bp);
    set_low(frame.esi, regs.si);
    set_low(frame.edi, regs.di);
    frame.ds = regs.ds;
    frame.es = regs.es;
    // A far return keeps the caller's flags word on its stack and loads the result from the
    // stub-index slot; an IRET loads it from the frame.
    (far_return ? frame.stub_index : frame.flags) = regs.flags;
    copy_frame_out(frame, segment, offset);
    return far_return;
}
