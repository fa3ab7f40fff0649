// Native handlers bound to far addresses. Each owner (a program, by its PSP segment, or the machine
// itself, owner 0) binds into a code area of its own; an entry point is an ordinary byte of memory
// (INT 3, CCh), with the bytes around it left as they are, so that a test can write a signature in
// front of a handler.
#pragma once

#include "platform/pc.h"
#include "platform/sim/far_memory.h"

#include <unordered_map>

namespace platform::sim {

struct CodeArea {
    uint16_t segment = 0;
    uint16_t first_offset = 0;
    uint16_t capacity = 0; // entry points
    uint16_t used = 0;
};

class HandlerTable {
  public:
    static constexpr uint16_t kEntrySpacing = 8;
    static constexpr uint8_t kEntryByte = 0xCC;

    struct Binding {
        HandlerFunction function;
        void* context;
        uint16_t owner;
    };

    // The address bound to `function` and `context` in `area`, binding it at the area's next entry
    // point the first time. Nil when the area is full.
    FarAddress bind(Memory& memory, CodeArea& area, uint16_t owner, HandlerFunction function,
                    void* context);
    const Binding* find(uint32_t linear) const;
    void unbind_owner(uint16_t owner);

  private:
    std::unordered_map<uint32_t, Binding> bindings_;
    std::unordered_map<uint32_t, FarAddress> addresses_; // linear -> far address as bound
};

} // namespace platform::sim
