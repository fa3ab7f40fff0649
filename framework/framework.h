// The resident-program framework as a program uses it: start-up with the guards, the hotkey and its
// pop-up procedure, the registry of resident programs, going resident and removal.
//
// All of its state is in one `Framework` object that lives in the program's own data (so in the
// PC's memory), one per loaded program. It reaches the machine only through platform::Pc.
#pragma once

#include "platform/pc.h"

namespace framework {

using platform::FarAddress;

// The interrupted program's ten registers: AX, BX, CX, DX, BP, SI, DI, DS, ES, FLAGS.
using RegisterBlock = platform::Registers;

// A pop-up procedure: receives its context and the interrupted program's register block; what it
// leaves in AX to ES is what the interrupted program continues with.
using PopupProcedure = void (*)(void* context, RegisterBlock* block);

// The calls a program makes, in the order a resident program makes them at start-up. The class
// holds the vector table, the guards' state, the hotkey tables, the procedure slot and the resident
// record as members; their layout is the framework's own.
class Framework {
  public:
    // Before the program's first step: vector table, exit hooks, machine state, SideKick test,
    // guards. Ends the program (exit code 1, no message) on DOS older than 2.00.
    void framework_start(platform::Pc& pc);
    bool sidekick_present() const;

    // Registry (the query on INT 16h). `name` is a length-prefixed string.
    bool is_resident(const uint8_t* name);
    void register_resident(FarAddress name, FarAddress entry);

    // Hotkey: key word = scan code in the low byte, shift state in the high byte; `stack` is the
    // top of the stack the procedure runs on.
    bool add_hotkey(uint16_t key, PopupProcedure procedure, void* context, FarAddress stack,
                    bool calls_dos);
    void enable_hotkeys();
    void disable_hotkeys();

    // Keep process; returns (false) only when the program did not stay resident.
    bool go_resident();
    // From inside a DOS-using pop-up: give back every vector, leave the registry, close handles
    // 0 to 19 and free the environment and the program's block. False: refused, nothing changed.
    bool remove_from_memory();

  private:
    platform::Pc* pc_ = nullptr;
};

} // namespace framework
