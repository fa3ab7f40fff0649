// Input and output of the DOS programs that the emulator tests use (SHOWKEYS, SCRDUMP, DISKPROB),
// over the DOS calls.
#pragma once

#include "platform/pc.h"

#include <stdint.h>

namespace test_program_io {

// Writes `count` bytes to standard output.
void print(platform::Pc& pc, const char* text, uint16_t count);
void print(platform::Pc& pc, const char* text);

// Creates (or empties) the file and writes `count` bytes from the far address `data`; true when all
// were written and the file was closed.
bool write_file(platform::Pc& pc, const char* name, platform::FarAddress data, uint16_t count);

// Appends `count` bytes to the file, creating it when missing.
bool append_file(platform::Pc& pc, const char* name, const char* data, uint16_t count);

// Reads at most `capacity` bytes of the file into `buffer`; the count read, or -1.
int read_file(platform::Pc& pc, const char* name, char* buffer, uint16_t capacity);

// Renames `from` to `to`, replacing `to`.
bool replace_file(platform::Pc& pc, const char* from, const char* to);

// The segment of the text screen: B000h in the monochrome mode 7, else B800h.
uint16_t text_screen_segment(platform::Pc& pc);

// The command tail of the program's PSP, as a zero-terminated string without leading blanks.
const char* command_tail(platform::Pc& pc);

} // namespace test_program_io
