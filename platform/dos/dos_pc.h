// platform::Pc on a real-mode IBM PC under DOS, for a .COM program built by the compiler's 16-bit
// mode: far memory through FS, ports and the interrupt flag by their instructions, INT n and the
// calls of previous handlers through a far-call thunk, and handlers entered through assembly
// stubs that move to the program's own stack before any C++ runs.
//
// The DOS build's Pc is not virtual (see platform/pc.h): its members are defined in dos_pc.cpp,
// and DosPc is the object a program makes of it.
//
// The stack pointer that a handler sees and sets is the interrupted code's (words pushed on it
// go to memory below the entry frame); C++ itself never runs there. call_escapable runs its
// function on that stack when it has been set into the program's own stack and no frame of ours
// lives above it there (the pop-up's own stack); outside handlers the stack pointer is the real
// one of the running code.
#pragma once

#include "platform/pc.h"

#if !defined(ZANT_DOS)
#error "platform/dos/ is compiled only by the DOS build"
#endif

namespace platform::real_dos {

class DosPc final : public Pc {};

} // namespace platform::real_dos
