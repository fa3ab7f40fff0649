// The 8259 interrupt controller as the PC's software sees it: a hardware interrupt is delivered
// only while no interrupt of the same or a higher priority (a lower number) is in service and its
// line is not masked; an end of interrupt (20h to port 20h) ends the one in service of the highest
// priority.
#pragma once

#include <stdint.h>

namespace platform::sim {

class InterruptController {
  public:
    bool can_deliver(uint8_t irq) const {
        uint8_t higher_or_same = uint8_t((2u << irq) - 1);
        return (in_service_ & higher_or_same) == 0 && (mask_ & (1u << irq)) == 0;
    }
    void begin(uint8_t irq) { in_service_ = uint8_t(in_service_ | (1u << irq)); }
    void end_of_interrupt() {
        for (uint8_t irq = 0; irq < 8; ++irq)
            if (in_service_ & (1u << irq)) {
                in_service_ = uint8_t(in_service_ & ~(1u << irq));
                return;
            }
    }
    void set_mask(uint8_t mask) { mask_ = mask; }
    uint8_t mask() const { return mask_; }

  private:
    uint8_t in_service_ = 0;
    uint8_t mask_ = 0;
};

} // namespace platform::sim
