// The thunk that calls far code as an interrupt would, and the state it shares with the entry
// stubs.
#pragma once

#include "platform/pc.h"

// The functions written in assembly take their arguments on the stack (regparm(0)), whatever the
// build passes in registers.
extern "C" {
// Calls `target` (offset in the low word, segment in the high word) with the registers of `regs`
// and a FLAGS word on the stack: the block's own when `push_block_flags` is set, else the current
// flags. Stores the registers and flags that the handler returned in `regs`.
[[gnu::regparm(0)]] void dos_far_call(platform::Registers* regs, uint32_t target,
                                      uint32_t push_block_flags);

// Where a handler entered from a foreign stack runs: the top of the next free region of the
// entry stack. Each such entry takes one region for as long as it runs.
extern uint32_t dos_foreign_entry_sp;
extern char dos_interrupt_stack[];
// The thunk's frame during its call (see far_call.cpp).
extern uint32_t dos_far_call_frame;

// While a bound handler runs: the interrupted code's stack pointer, just below the entry frame;
// the handler may move it (Pc::set_stack_pointer) and push words there through far memory.
// Nil outside handlers.
extern platform::FarAddress dos_handler_stack;

// Set by the thunk when a handler returned with a far return that left the flags word on the
// stack; each entry stub keeps its own value.
extern uint32_t dos_far_return_seen;
}
