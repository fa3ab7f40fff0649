// The parts of the simulated PC and the machinery that joins them: the processor state (registers
// of the waiting code, interrupt flag, SS:SP, whose code runs), waiting for events, delivering
// hardware interrupts, binding the machine's own handlers.
#pragma once

#include "platform/sim/bios_devices.h"
#include "platform/sim/dos_kernel.h"
#include "platform/sim/far_memory.h"
#include "platform/sim/handler_table.h"
#include "platform/sim/interrupt_controller.h"
#include "platform/sim/keyboard.h"
#include "platform/sim/machine.h"
#include "platform/sim/programs.h"
#include "platform/sim/timer_speaker.h"
#include "platform/sim/video.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace platform::sim {

// Calls a member function of a part as a native handler.
template <class T, void (T::*M)(Registers&)> void call_member(void* part, Registers& regs) {
    (static_cast<T*>(part)->*M)(regs);
}

[[noreturn]] void fault(const std::string& what);
std::string hex(FarAddress a);
std::string hex(uint8_t byte); // as 0Ah

struct Machine::Parts {
    Parts(Machine& m, const MachineConfig& c);

    void boot();
    // Wait for the next event and deliver it (at least one timer tick or scan code).
    void wait(Wait kind = Wait::time);
    void wait_ticks(unsigned count);
    bool deliver(uint8_t irq);
    FarAddress bind_machine(CodeArea& area, HandlerFunction function, void* context);
    void hook_machine(uint8_t number, CodeArea& area, HandlerFunction function, void* context);
    ProgramRecord& running_program();
    bool is_running(uint16_t psp);
    // The program's memory, object and handlers go back, now or when nothing of it runs any more.
    void release_program(uint16_t psp);
    void release_when_idle(uint16_t psp);
    // Run-time environment
    void start_runtime(ProgramRecord& program);

    Machine& machine;
    MachineConfig config;
    Memory memory;
    HandlerTable handlers;
    CodeArea bios_code;
    CodeArea dos_code;
    InterruptController pic;
    Registers registers{};
    bool interrupt_flag = true;
    FarAddress stack{};
    std::vector<uint16_t> running; // owners of the code now running, innermost last (0: machine)
    unsigned escapes = 0;          // call_escapable calls in progress
    EventQueue events;
    std::function<bool(Machine&)> idle;
    bool stopped = false;
    Wait waiting = Wait::time;
    unsigned runs = 0;
    std::map<uint16_t, unsigned> port_reads;
    TimerSpeaker timer;
    Keyboard keyboard;
    Video video;
    BiosDisk disk;
    Printer printer;
    Programs programs;
    DosKernel dos_kernel;
};

} // namespace platform::sim
