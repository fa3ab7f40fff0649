// Where DOS keeps its critical-error byte, found from the DOS version and the InDOS address.
#pragma once

#include "platform/pc.h"

namespace framework {

struct CriticalErrorByte {
    bool found;              // false before DOS 2.00: the framework cannot run
    platform::FarAddress at; // the InDOS byte itself where the version gives no other place
    bool dos2_mode;          // DOS 2.x: critical errors are answered with "ignore"
};

CriticalErrorByte locate_critical_error_byte(uint16_t dos_version, platform::FarAddress indos);

} // namespace framework
