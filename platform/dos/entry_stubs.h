// The entry stubs through which interrupts reach bound C++ handlers on the real-mode PC.
#pragma once

#include "platform/pc.h"

namespace platform::dos {

// Handlers that can be bound at once: the framework's guards, its pop-up vectors and the typing
// hook, with room to spare.
constexpr int kEntryStubCount = 20;

// The entry stack: a handler entered from a foreign stack runs in a region of its own, the next
// free one, because frames of ours may live anywhere above the foreign stack's owner (it may
// have interrupted code of ours and moved to its own stack). Three levels of such entries nest:
// an interrupt of the foreground program, one that another resident program passes on to us while
// we run, and one more inside that.
constexpr int kEntryRegionSize = 1152;
constexpr int kEntryRegions = 3;
constexpr int kInterruptStackSize = kEntryRegionSize * kEntryRegions;

// The far address of the stub that calls `function(context, regs)`; the same pair gives the same
// stub. Nil when every stub is taken.
FarAddress bind_entry_stub(HandlerFunction function, void* context);

} // namespace platform::dos
