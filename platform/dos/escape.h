// Leaving a function from any depth, and running it on a stack of its own.
#pragma once

#include "platform/pc.h"

// Written in assembly: the arguments on the stack (regparm(0)), whatever the build passes in
// registers. The function is called with its context both in EAX and on the stack, so that it
// may be built either way.
extern "C" {
// Runs `function(context)`, on the stack whose top is `stack_top` (0: on the current stack).
// Gives 1 when it returned, 0 when it was left through dos_escape.
[[gnu::regparm(0)]] uint32_t dos_call_escapable(platform::EscapableFunction function, void* context,
                                                uint32_t stack_top);
// Leaves the innermost dos_call_escapable at once.
[[noreturn, gnu::regparm(0)]] void dos_escape();
}
