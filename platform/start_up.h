// Start-up code: functions that run only while a program starts, before it stays resident, and
// constant data that only they read.
//
// The DOS build puts them into a part of the program's memory that it gives back when it stays
// resident (above its stacks), and its linker refuses any reference to them from code or data
// that stays resident. Elsewhere the marks change nothing.
#pragma once

#if defined(ZANT_DOS)
#define ZANT_START_UP [[gnu::section(".start_up")]]
#define ZANT_START_UP_DATA [[gnu::section(".start_up.data")]]
#else
#define ZANT_START_UP
#define ZANT_START_UP_DATA
#endif
