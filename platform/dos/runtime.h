// The run-time environment of a DOS program of ours: its entry, its ordinary termination with
// the exit hooks, and what the start-up recorded.
#pragma once

#include "platform/pc.h"

#include <stdint.h>

namespace platform::real_dos {

// Supplied by each program; its result is the exit code.
int program_main();

// Ends the program in the ordinary way: runs the exit hooks, the last added first, then DOS
// function 4Ch with `code`.
[[noreturn]] void exit_program(uint8_t code);

// An exit hook runs once, at the ordinary termination; false when the table is full.
bool add_exit_hook(ExitHook hook, void* context);

// The vectors 00h, 02h, 1Bh, 23h, 24h and 75h as they were when the program started (nil for any
// other number). This run-time takes none of them over.
void record_start_vectors();
FarAddress start_vector(uint8_t number);

// The first byte beyond the program's memory (its image, data and stack): where a heap would
// begin. Nothing is allocated, so it is also the top of the (empty) heap.
FarAddress heap_top();

// The PSP of the running program (its code segment in a .COM).
uint16_t psp_segment();

} // namespace platform::real_dos
