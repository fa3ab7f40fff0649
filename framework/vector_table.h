// The framework's vector table: the interrupt vectors it has taken over, with the vector each held
// before, so that every one can be given back.
#pragma once

#include "platform/pc.h"

namespace framework {

using platform::FarAddress;

struct VectorEntry {
    uint8_t number;      // the interrupt taken over
    FarAddress previous; // the vector as found when hooked; nil when unhooked
    FarAddress handler;  // the framework's handler written into the vector
    uint8_t in_use;
};

// Entries are numbered 1 to 11; entry 1 is never filled.
class VectorTable {
  public:
    static constexpr uint8_t kEntries = 11;

    void clear();
    // False, with nothing changed, when the entry is in use.
    bool hook_vector(platform::Pc& pc, uint8_t number, uint8_t entry, FarAddress handler);
    void unhook_vector(platform::Pc& pc, uint8_t entry);
    void unhook_all(platform::Pc& pc);
    const VectorEntry& entry(uint8_t entry) const { return entries_[entry]; }

  private:
    VectorEntry entries_[kEntries + 1];
};

} // namespace framework
