/*
 * Takes over interrupt vectors through DOS and gives them back, with in_use deciding whether an
 * entry may be hooked or has anything to restore.
 */
#include "framework/vector_table.h"

#include "platform/int21.h"
#include "platform/start_up.h"

namespace framework {

void VectorTable::clear() {
    for (VectorEntry& e : entries_)
        e = {0, platform::kNil, platform::kNil, 0};
}

ZANT_START_UP bool VectorTable::hook_vector(platform::Pc& pc, uint8_t number, uint8_t entry,
                                            FarAddress handler) {
    VectorEntry& e = entries_[entry];
    if (e.in_use) return false;
    e.number = number;
    // Read before set_vector replaces it; afterwards the vector would give the new handler and the
    // old one would be lost.
    e.previous = platform::int21::get_vector(pc, number);
    platform::int21::set_vector(pc, number, handler);
    e.handler = handler;
    e.in_use = 1;
    return true;
}

void VectorTable::unhook_vector(platform::Pc& pc, uint8_t entry) {
    VectorEntry& e = entries_[entry];
    if (!e.in_use) return;
    platform::int21::set_vector(pc, e.number, e.previous);
    e.in_use = 0;
    e.previous = platform::kNil;
}

void VectorTable::unhook_all(platform::Pc& pc) {
    // Ending at 1 passes over the unused entry 0 and keeps the unsigned index from wrapping.
    for (uint8_t entry = kEntries; entry >= 1; --entry)
        unhook_vector(pc, entry);
}

} // namespace framework
