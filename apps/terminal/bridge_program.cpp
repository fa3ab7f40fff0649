/*
 * Reads keys in an endless loop through INT 16h and gives each to the host with its buffer slot.
 */
#include "apps/terminal/bridge_program.h"

#include "platform/bios_data_area.h"
#include "platform/bios_functions.h"
#include "platform/interrupt_numbers.h"

namespace terminal {

namespace bda = platform::bda;

// The buffer is a ring of two-byte slots, so before the first slot comes the last.
uint16_t slot_before(uint16_t head) {
    return head == bda::kKeyboardBuffer ? uint16_t(bda::kKeyboardBufferEnd - 2)
                                        : uint16_t(head - 2);
}

void BridgeProgram::main(platform::Pc& pc) {
    host_.bridge_started();
    const platform::FarAddress head{bda::kKeyboardHead, bda::kSegment};
    for (;;) {
        platform::Registers regs{};
        regs.flags = platform::flag::kInterrupt;
        regs.set_ah(platform::keyboard_fn::kRead);
        pc.interrupt(platform::vec::kKeyboardService, regs);
        // The head is read after the call, once it has moved past the key.
        host_.key_read(regs.ax, slot_before(pc.read_word(head)));
    }
}

} // namespace terminal
