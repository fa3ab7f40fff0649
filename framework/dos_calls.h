// The DOS services (INT 21h) that the framework calls, one small function each.
#pragma once

#include "platform/pc.h"

namespace framework::dos {

using platform::FarAddress;
using platform::Pc;

FarAddress get_vector(Pc& pc, uint8_t number);
void set_vector(Pc& pc, uint8_t number, FarAddress handler);
uint16_t version(Pc& pc); // major in the high byte, minor in the low one; 0 before DOS 2
FarAddress indos_address(Pc& pc);
FarAddress get_dta(Pc& pc);
void set_dta(Pc& pc, FarAddress dta);
uint16_t get_psp(Pc& pc);
void set_psp(Pc& pc, uint16_t psp);
uint8_t get_break(Pc& pc);
void set_break(Pc& pc, uint8_t state);
void close_handle(Pc& pc, uint16_t handle);
void free_block(Pc& pc, uint16_t segment);
// Returns only when DOS did not keep the program resident.
void keep_process(Pc& pc, uint8_t exit_code, uint16_t paragraphs);

} // namespace framework::dos
