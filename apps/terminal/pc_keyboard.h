// The user's keys as keys of the PC's keyboard: make and break codes at port 60h, with Shift, Ctrl
// and Alt held as the key needs, so that the BIOS keyboard interrupt (and ZANT's keyboard guard in
// front of it) sees what a PC user's fingers would have done.
#pragma once

#include "apps/terminal_key.h"
#include "platform/sim/events.h"
#include "platform/sim/machine.h"

namespace terminal {

// Queues the keyboard events for `key`. Characters of the US layout are typed as their keys;
// other characters that CP866 holds through Alt and their code on the keypad, as on a PC; Shift is
// not held for the cursor keys (on the PC's keypad it would give digits) and Alt only with the
// function keys and characters. False, with nothing queued, for a key the PC has no way to type.
bool queue_pc_keys(const TerminalKey& key, platform::sim::EventQueue& events);

// Alt-Space, ZANT's hotkey.
void queue_hotkey(platform::sim::EventQueue& events);

// Whether the BIOS keyboard buffer of `pc` has no slot left for a key.
bool keyboard_buffer_full(platform::sim::Machine& pc);

} // namespace terminal
