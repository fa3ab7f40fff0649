// DosKernel, the simulated DOS itself: its data (InDOS and critical-error bytes where the chosen
// version keeps them), the INT 21h dispatcher with each function a short service, InDOS raised for
// the length of every call, the current PSP, disk transfer address and BREAK state, processes (PSP,
// environment, termination, keep process), critical errors through INT 24h, absolute disk read and
// write (25h, 26h).
#pragma once

#include "platform/pc.h"
#include "platform/sim/dos_console.h"
#include "platform/sim/dos_files.h"
#include "platform/sim/dos_memory.h"
#include "platform/sim/machine.h"

#include <array>
#include <functional>
#include <string>

namespace platform::sim {

class DosKernel {
  public:
    static constexpr uint16_t kDataSegment = 0x0100;
    static constexpr uint16_t kCodeOffset = 0x0800;  // DOS's handlers, in its data segment
    static constexpr uint16_t kFirstBlock = 0x0200;  // the first memory control block
    static constexpr uint16_t kSystemOwner = 0x0008; // owner of blocks DOS itself holds

    DosKernel(Machine& machine, const MachineConfig& config, Memory& memory);

    void boot(); // vectors 20h to 2Fh, the memory chain, the command interpreter's PSP

    // Processes
    uint16_t create_process(std::string_view path, std::string_view arguments, uint16_t psp,
                            uint16_t environment);
    uint16_t create_environment(std::string_view path);
    void start_process(uint16_t psp); // current PSP, DTA
    [[noreturn]] void end_process(uint8_t exit_code, uint8_t how);
    // INT 24h for an error of the current call; gives the answer: ignore, retry or fail (abort
    // ends the current process).
    uint8_t critical_error(bool writing, uint16_t code);

    uint16_t current_psp() const { return current_psp_; }
    uint16_t shell_psp() const { return shell_psp_; }
    FarAddress dta() const { return dta_; }
    bool break_checking() const { return break_; }
    FarAddress indos_address() const { return {indos_offset_, kDataSegment}; }
    FarAddress critical_error_address() const { return {critical_offset_, kDataSegment}; }
    bool version_2() const { return version_.major == 2; }
    unsigned critical_error_prompts() const { return prompts_; }

    DosMemory& memory() { return memory_; }
    DosFiles& files() { return files_; }
    DosConsole& console() { return console_; }

  private:
    using Service = std::function<void(Registers&)>;

    void dos_service(Registers& regs);       // INT 21h
    void terminate_service(Registers& regs); // INT 20h
    void absolute_read(Registers& regs);     // INT 25h
    void absolute_write(Registers& regs);    // INT 26h
    void absolute_disk(Registers& regs, bool writing);
    void default_ctrl_c(Registers& regs);
    void default_critical_error(Registers& regs);

    void set_vector(Registers& regs);
    void get_vector(Registers& regs);
    void version(Registers& regs);
    void keep(Registers& regs);
    void break_state(Registers& regs);
    void indos(Registers& regs);
    void set_dta(Registers& regs);
    void get_dta(Registers& regs);
    void set_psp(Registers& regs);
    void get_psp(Registers& regs);
    void allocate(Registers& regs);
    void free(Registers& regs);
    void resize(Registers& regs);
    void exit(Registers& regs);
    void exit_code(Registers& regs);
    void old_terminate(Registers& regs);
    void install_services();
    void locate_flags();

    Machine& machine_;
    DosVersion version_;
    uint16_t indos_offset_ = 0;
    uint16_t critical_offset_ = 0;
    DosMemory memory_;
    DosFiles files_;
    DosConsole console_;
    std::array<Service, 256> services_{};
    uint16_t current_psp_ = 0;
    uint16_t shell_psp_ = 0;
    FarAddress dta_{};
    bool break_ = false;
    uint16_t last_exit_ = 0;
    unsigned prompts_ = 0;
};

} // namespace platform::sim
