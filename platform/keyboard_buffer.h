// The BIOS keyboard buffer read through its head and tail words, as editors and games read it to
// test for or flush keys: the pointers are read and moved with interrupts disabled, since the
// keyboard interrupt moves them too.
#pragma once

#include "platform/bios_data_area.h"
#include "platform/pc.h"

#include <stdint.h>

namespace platform {

// Takes the oldest key (scan code and character) into `key`; false when the buffer is empty.
inline bool take_buffered_key(Pc& pc, uint16_t& key) {
    const FarAddress head_at{bda::kKeyboardHead, bda::kSegment};
    const FarAddress tail_at{bda::kKeyboardTail, bda::kSegment};
    pc.disable_interrupts();
    uint16_t head = pc.read_word(head_at);
    const bool waiting = head != pc.read_word(tail_at);
    if (waiting) {
        key = pc.read_word({head, bda::kSegment});
        head = uint16_t(head + 2);
        pc.write_word(head_at, head == bda::kKeyboardBufferEnd ? bda::kKeyboardBuffer : head);
    }
    pc.enable_interrupts();
    return waiting;
}

} // namespace platform
