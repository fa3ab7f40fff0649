// The DOS services (INT 21h) as small functions over platform::Pc, one for each function number
// of dos_functions.h that the programs call, named after it. Names and buffers are far addresses:
// DOS reads and writes them in the caller's memory. Freestanding, like the interface it calls.
#pragma once

#include "platform/dos_functions.h"
#include "platform/pc.h"

#include <stdint.h>

namespace platform::int21 {

// Calls the function with the registers given (AH set, carry cleared first) and returns what
// DOS left in them: for the functions that have no call of their own here.
Registers call(Pc& pc, uint8_t function, Registers regs = {});

// Interrupt vectors (25h, 35h).
FarAddress get_vector(Pc& pc, uint8_t number);
void set_vector(Pc& pc, uint8_t number, FarAddress handler);

// The DOS version (30h) as major in the high byte and minor in the low byte (3.30 is 031Eh), so
// that versions compare as numbers; 0 before DOS 2, which does not know the function.
uint16_t version(Pc& pc);
constexpr uint16_t version_number(uint8_t major, uint8_t minor) {
    return uint16_t(major << 8 | minor);
}

// The process context: the InDOS byte (34h), the disk transfer address (1Ah, 2Fh), the current
// PSP (50h, 51h), the BREAK state (33h).
FarAddress indos_address(Pc& pc);
FarAddress get_dta(Pc& pc);
void set_dta(Pc& pc, FarAddress dta);
uint16_t get_psp(Pc& pc);
void set_psp(Pc& pc, uint16_t psp);
uint8_t get_break(Pc& pc);
void set_break(Pc& pc, uint8_t state);

// Memory (49h) and ending resident (31h), which returns only when DOS did not keep the program.
void free(Pc& pc, uint16_t segment);
void keep(Pc& pc, uint8_t exit_code, uint16_t paragraphs);

enum class Access : uint8_t {
    read = dos_value::kReadOnly,
    write = dos_value::kWriteOnly,
    read_write = dos_value::kReadWrite,
};
enum class From : uint8_t {
    start = dos_value::kFromStart,
    current = dos_value::kFromCurrent,
    end = dos_value::kFromEnd,
};

// Files by handle (3Ch to 42h) and by name (41h, 56h); each reports failure by its result, and a
// failed read or write counts no bytes.
bool open(Pc& pc, FarAddress name, Access access, uint16_t& handle);
bool create(Pc& pc, FarAddress name, uint16_t& handle);
bool read(Pc& pc, uint16_t handle, FarAddress buffer, uint16_t count, uint16_t& got);
bool write(Pc& pc, uint16_t handle, FarAddress buffer, uint16_t count, uint16_t& put);
bool seek(Pc& pc, uint16_t handle, int32_t distance, From from, uint32_t& position);
bool close(Pc& pc, uint16_t handle);
bool delete_file(Pc& pc, FarAddress name);
bool rename(Pc& pc, FarAddress from, FarAddress to);

} // namespace platform::int21
