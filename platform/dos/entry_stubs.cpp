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
[[gnu::used, gnu::section(".entry_stack")]] alignas(
    16) char dos_interrupt_stack[platform::dos::kInterruptStackSize];
[[gnu::used]] uint32_t dos_foreign_entry_sp =
    uint32_t(uintptr_t(dos_interrupt_stack + sizeof dos_interrupt_stack));
[[gnu::used]] uint32_t dos_far_return_seen = 0;
[[gnu::used]] platform::FarAddress dos_handler_stack = platform::kNil;
[[gnu::regparm(0)]] uint32_t dos_dispatch(uint32_t frame_segment, uint32_t frame_offset);
}

asm(R"(
    .set ENTRY_REGION, 768
    .set STUB_COUNT, 20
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
static_assert(kEntryRegionSize == 768, "ENTRY_REGION in the entry stub");
static_assert(kEntryStubCount == 20, "STUB_COUNT in the entry stub");
namespace {

// The interrupted code's frame, from its SS:SP upwards, as the common entry leaves it: GS, FS, ES,
// DS, then the 32-bit registers in the order of PUSHAD (EDI lowest), the stub's index (where a far
// return takes its flags from), IP, CS and FLAGS. A 16-bit handler sees and changes the low halves.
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
extern "C" [[gnu::used, gnu::regparm(0)]] uint32_t dos_dispatch(uint32_t frame_segment,
                                                                uint32_t frame_offset) {
    auto segment = uint16_t(frame_segment);
    auto offset = uint16_t(frame_offset);
    // Field by field, not as a copy of the frame: this runs once per nesting level of interrupts,
    // and the entry stack is small.
    auto word = [=](uint16_t field) { return far_read_word(segment, uint16_t(offset + field)); };
    platform::Registers regs{word(frame::kAx),   word(frame::kBx), word(frame::kCx),
                             word(frame::kDx),   word(frame::kBp), word(frame::kSi),
                             word(frame::kDi),   word(frame::kDs), word(frame::kEs),
                             word(frame::kFlags)};
    const Binding& binding = bindings[word(frame::kStubIndex)];
    uint32_t outer_far_return = dos_far_return_seen;
    platform::FarAddress outer_stack = dos_handler_stack;
    dos_far_return_seen = 0;
    dos_handler_stack = {offset, segment};
    binding.function(binding.context, regs);
    uint32_t far_return = dos_far_return_seen;
    dos_far_return_seen = outer_far_return;
    dos_handler_stack = outer_stack;

    auto put = [=](uint16_t field, uint16_t value) {
        far_write_word(segment, uint16_t(offset + field), value);
    };
    put(frame::kAx, regs.ax);
    put(frame::kBx, regs.bx);
    put(frame::kCx, regs.cx);
    put(frame::kDx, regs.dx);
    put(frame::kBp, regs.bp);
    put(frame::kSi, regs.si);
    put(frame::kDi, regs.di);
    put(frame::kDs, regs.ds);
    put(frame::kEs, regs.es);
    // A far return keeps the caller's flags word on its stack and loads the result from the
    // stub-index slot; an IRET loads it from the frame.
    put(far_return ? frame::kStubIndex : frame::kFlags, regs.flags);
    return far_return;
}
