// The thunk that calls far code as an interrupt would, and the state it shares with the entry stubs.
#pragma once

#include "platform/pc.h"

extern "C" {
// Calls `target` (offset in the low word, segment in the high word) with the registers of `regs`
// and a FLAGS word on the stack: the block's own when `push_block_flags` is set, else the current
// flags. Stores the registers and flags that the handler returned in `regs`.
void dos_far_call(platform::Registers* regs, uint32_t target, uint32_t push_block_flags);

// Where an interrupt arriving on a foreign stack starts its handler's stack.
extern uint32_t dos_foreign_entry_sp;
// The stack of interrupts that come while no code of ours waits for foreign code.
extern char dos_interrupt_stack[];

// While a bound handler runs: the interrupted code's stack pointer, just below the entry frame;
// the handler may move it (Pc::set_stack_pointer) and push words there through far memory.
// Nil outside handlers.
extern platform::FarAddress dos_handler_stack;

// Set by the thunk when a handler returned with a far return that left the flags word on the
// stack; each entry stub keeps its own value.
extern uint32_t dos_far_return_seen;
}
