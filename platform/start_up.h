// Start-up code: functions that run only while a program starts, before it stays resident.
//
// The DOS build puts them into a part of the program's memory that it gives back when it stays
// resident (above its stacks), and its linker refuses any reference to them from code or data
// that stays resident. Elsewhere the mark changes nothing.
#pragma once

#if defined(ZANT_DOS)
#define ZANT_START_UP [[gnu::section(".start_up")]]
#else
#define ZANT_START_UP
#endif
