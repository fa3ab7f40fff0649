// platform::Pc on a real-mode IBM PC under DOS, for a .COM program built by the compiler's 16-bit
// mode: far memory through FS, ports and the interrupt flag by their instructions, INT n and the
// calls of previous handlers through a far-call thunk, and handlers entered through assembly
// stubs that move to the program's own stack before any C++ runs.
//
// The stack pointer that a handler sees and sets is the interrupted code's (words pushed on it
// go to memory below the entry frame); C++ itself never runs there. call_escapable runs its
// function on that stack when it has been set into the program's own stack and no frame of ours
// lives above it there (the pop-up's own stack); outside handlers the stack pointer is the real
// one of the running code.
#pragma once

#include "platform/pc.h"

namespace platform::dos {

class DosPc final : public Pc {
  public:
    uint8_t read_byte(FarAddress at) override;
    void write_byte(FarAddress at, uint8_t value) override;
    FarAddress far_address_of(const void* object) override;

    uint8_t in(uint16_t port) override;
    void out(uint16_t port, uint8_t value) override;

    void disable_interrupts() override;
    void enable_interrupts() override;
    bool interrupts_enabled() override;
    void halt() override;

    void interrupt(uint8_t number, Registers& regs) override;
    void call_handler(FarAddress handler, Registers& regs) override;
    FarAddress bind_handler(HandlerFunction function, void* context) override;

    FarAddress stack_pointer() override;
    void set_stack_pointer(FarAddress top) override;

    bool call_escapable(EscapableFunction function, void* context) override;
    [[noreturn]] void escape() override;

    bool add_exit_hook(ExitHook hook, void* context) override;
    [[noreturn]] void terminate(uint8_t exit_code) override;
    FarAddress heap_top() override;
    FarAddress startup_vector(uint8_t number) override;
};

} // namespace platform::dos
