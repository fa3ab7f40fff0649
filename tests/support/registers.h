// A register set as a failing comparison shows it: each register by name, in hexadecimal.
#pragma once

#include "platform/pc.h"

#include <cstdio>
#include <ostream>

namespace platform {

inline void PrintTo(const Registers& r, std::ostream* out) {
    char text[96];
    std::snprintf(text, sizeof text,
                  "AX=%04X BX=%04X CX=%04X DX=%04X BP=%04X SI=%04X DI=%04X DS=%04X ES=%04X "
                  "FLAGS=%04X",
                  r.ax, r.bx, r.cx, r.dx, r.bp, r.si, r.di, r.ds, r.es, r.flags);
    *out << text;
}

} // namespace platform
