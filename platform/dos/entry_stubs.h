// The entry stubs through which interrupts reach bound C++ handlers on the real-mode PC.
#pragma once

#include "platform/pc.h"

namespace platform::real_dos {

// Handlers that can be bound at once: the framework's guards, its pop-up vectors and the typing
// hook, with room to spare.
constexpr int kEntryStubCount = 20;

// The entry stack: a handler entered from a foreign stack runs in a region of its own, the next
// free one, because frames of ours may live anywhere above the foreign stack's owner (it may
// have interrupted code of ours and moved to its own stack). Three levels of such entries nest:
// an interrupt of the foreground program, one that another resident program passes on to us while
// we run, and one more inside that.
//
// A region holds ZANT's deepest path from a foreign stack, 386 bytes in the busy session of
// zant_dos_memory (its DOS-context switch before the pop-up moves to its own stack), and a margin
// of half as much again (190 bytes) for what DOSBox cannot show: a real BIOS's and DOS's handlers
// and other resident programs' run on this stack when a guard calls them, and DOSBox's are short.
constexpr int kEntryRegionSize = 576;
constexpr int kEntryRegions = 3;
constexpr int kInterruptStackSize = kEntryRegionSize * kEntryRegions;

// The far address of the stub that calls `function(context, regs)`; the same pair gives the same
// stub. Nil when every stub is taken.
FarAddress bind_entry_stub(HandlerFunction function, void* context);

} // namespace platform::real_dos
