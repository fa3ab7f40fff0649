// A program of the PC. The loader places the program's object in the program's own memory block
// (so its members have far addresses that other programs can read), makes its PSP current, points
// SS:SP at a stack in its block and calls `main`.
//
// A program ends when `main` returns (exit code 0, through the run-time's termination: exit hooks
// first), through Pc::terminate, or through DOS (INT 21h 4Ch, or 31h to stay resident); the last
// two do not return to `main`. A resident program's object stays where it is, and the handlers it
// has bound keep working, until its block is freed and nothing of it runs any more.
#pragma once

#include "platform/pc.h"

namespace platform {

class Program {
  public:
    // On the DOS build a program's `main` is called directly (see pc.h).
    ZANT_PC_VIRTUAL void main(Pc& pc) ZANT_PC_ABSTRACT;

  protected:
    ~Program() = default;
};

} // namespace platform
