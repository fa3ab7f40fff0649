// The short tone on the PC speaker that goes with every error and refused key.
#pragma once

#include "platform/pc.h"

namespace resident {

// About 947 Hz for three to four ticks of the BIOS timer, or until a key is typed; waits through
// the timer interrupt.
void speaker_tone(platform::Pc& pc);

} // namespace resident
