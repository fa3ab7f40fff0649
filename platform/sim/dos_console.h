// DOS's console: output of functions 02h, 09h and of writes to the console handle, kept for
// inspection and shown through the video BIOS; input of functions 01h, 06h to 0Bh and of reads
// from the console handle, which waits as DOS does: polling the keyboard service and calling the
// DOS idle interrupt (28h) while no key is waiting. The console status (06h with DL = FFh, 0Bh)
// looks at the BIOS keyboard buffer itself.
#pragma once

#include "platform/pc.h"
#include "platform/sim/machine.h"

#include <string>

namespace platform::sim {

class DosConsole {
  public:
    explicit DosConsole(Machine& machine) : machine_(machine) {}

    void display_character(Registers& regs); // 02h
    void print_string(Registers& regs);      // 09h
    void direct_console(Registers& regs);    // 06h
    void read_with_echo(Registers& regs);    // 01h
    void read_raw(Registers& regs);          // 07h
    void read_no_echo(Registers& regs);      // 08h
    void read_line(Registers& regs);         // 0Ah
    void input_status(Registers& regs);      // 0Bh

    void put(uint8_t character);
    // A line from the keyboard, ended by Enter, for a read of the console handle: at most `count`
    // bytes of it (CR LF included).
    std::string read_for_handle(uint16_t count);

    const std::string& output() const { return output_; }
    void clear_output() { output_.clear(); }

  private:
    uint16_t wait_key(bool check_break);
    bool key_waiting();
    bool key_in_buffer();
    std::string edit_line(uint8_t capacity);

    Machine& machine_;
    std::string output_;
    std::string pending_input_; // the rest of a line read for the console handle
};

} // namespace platform::sim
