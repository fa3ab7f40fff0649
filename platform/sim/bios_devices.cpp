/*
 * Answers the disk and printer calls by changing the caller's registers: a call that stands for
 * device work first enables interrupts, then lets its ticks pass, and only afterwards sets the
 * result.
 */
#include "platform/sim/bios_devices.h"

#include "platform/bios_functions.h"
#include "platform/sim/machine_parts.h"

namespace platform::sim {

namespace {
constexpr uint8_t kBadCommand = 0x01;
constexpr uint8_t kPrinterReady = 0x90; // selected, not busy
} // namespace

void BiosDisk::bios_disk_service(Registers& regs) {
    uint8_t function = regs.ah();
    if (function != disk_fn::kReset && function != disk_fn::kReadSectors &&
        function != disk_fn::kWriteSectors) {
        regs.set_ah(kBadCommand);
        regs.set_flag(flag::kCarry, true);
        return;
    }
    if (function != disk_fn::kReset) {
        machine_.enable_interrupts();
        machine_.parts().wait_ticks(latency_);
    }
    bool fails = function != disk_fn::kReset && failures_ > 0;
    // A reset takes no time and uses up no arranged failure. After fail_transfers(2, s) the next
    // two reads or writes end with carry set and s in AH, and the third succeeds.
    if (fails) --failures_;
    regs.set_ah(fails ? failure_status_ : 0);
    regs.set_flag(flag::kCarry, fails);
}

void Printer::bios_printer_service(Registers& regs) {
    if (regs.ah() == printer_fn::kPrint) {
        machine_.enable_interrupts();
        machine_.parts().wait_ticks(ticks_per_character_);
        printed_ += char(regs.al());
    }
    regs.set_ah(kPrinterReady);
}

} // namespace platform::sim
