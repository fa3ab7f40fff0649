// The BIOS services of the disk (INT 13h) and the printer (INT 17h). The drives are host folders,
// so the disk service moves no data: it takes the time of a transfer (configurable, in ticks) and
// reports the failures that tests arrange. The printer keeps what it printed.
#pragma once

#include "platform/pc.h"
#include "platform/sim/machine.h"

#include <string>

namespace platform::sim {

class BiosDisk {
  public:
    BiosDisk(Machine& machine, unsigned latency_ticks)
        : machine_(machine), latency_(latency_ticks) {}
    void bios_disk_service(Registers& regs);
    void fail_transfers(unsigned count, uint8_t status) {
        failures_ = count;
        failure_status_ = status;
    }

  private:
    Machine& machine_;
    unsigned latency_;
    unsigned failures_ = 0;
    uint8_t failure_status_ = 0;
};

class Printer {
  public:
    Printer(Machine& machine, unsigned ticks_per_character)
        : machine_(machine), ticks_per_character_(ticks_per_character) {}
    void bios_printer_service(Registers& regs);
    const std::string& printed() const { return printed_; }

  private:
    Machine& machine_;
    unsigned ticks_per_character_;
    std::string printed_;
};

} // namespace platform::sim
