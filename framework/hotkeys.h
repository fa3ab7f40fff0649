// The hotkey tables (by scan code) and the one procedure slot that a hotkey starts.
#pragma once

#include "platform/pc.h"
#include "platform/scan_codes.h"

namespace framework {

using RegisterBlock = platform::Registers;

// A pop-up procedure: receives its context and the interrupted program's register block; what it
// leaves in AX to ES is what the interrupted program continues with.
using PopupProcedure = void (*)(void* context, RegisterBlock* block);

struct HotkeyTables {
    static constexpr uint8_t kScanCodes = platform::scan::kHighestKey + 1; // 0 to 83; 0 unused
    uint8_t scan_slot[kScanCodes];  // 0: no hotkey; else the procedure slot it starts
    uint8_t scan_shift[kScanCodes]; // the held shift keys it needs (low four bits of 0040:0017h)
};

struct ProcedureSlot {
    PopupProcedure procedure; // null while the slot is free
    void* context;
    platform::FarAddress stack; // top of the stack the procedure runs on
    uint8_t busy;               // a request of it is pending or it runs
    uint8_t uses_dos;
};

} // namespace framework
