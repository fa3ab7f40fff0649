// The entry stubs through which interrupts reach bound C++ handlers on the real-mode PC.
#pragma once

#include "platform/pc.h"

namespace platform::dos {

// Handlers that can be bound at once: the framework's guards, its pop-up vectors and the typing
// hook, with room to spare.
constexpr int kEntryStubCount = 20;

// The stack on which an interrupt arriving on a foreign stack runs its handler while no code of
// ours waits in a call to foreign code.
constexpr int kInterruptStackSize = 2048;

// The far address of the stub that calls `function(context, regs)`; the same pair gives the same
// stub. Nil when every stub is taken.
FarAddress bind_entry_stub(HandlerFunction function, void* context);

} // namespace platform::dos
