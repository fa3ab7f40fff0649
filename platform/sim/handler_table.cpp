/*
 * Gives native functions an address in the PC's memory. bind takes the next slot of a code area
 * and enters it in two maps under its linear address, find looks up a called address there, and
 * unbind_owner removes an owner's entries from both maps.
 */
#include "platform/sim/handler_table.h"

namespace platform::sim {

FarAddress HandlerTable::bind(Memory& memory, CodeArea& area, uint16_t owner,
                              HandlerFunction function, void* context) {
    for (auto& [linear, b] : bindings_)
        if (b.owner == owner && b.function == function && b.context == context)
            return addresses_.at(linear);
    // The search above comes first, so a handler already bound keeps its address even when the
    // area is full.
    if (area.used == area.capacity) return kNil;
    FarAddress at{uint16_t(area.first_offset + area.used * kEntrySpacing), area.segment};
    ++area.used;
    memory.set_byte(at, kEntryByte);
    // Keyed by linear address, so another segment:offset pair for the same byte finds this binding
    // too.
    bindings_[at.linear()] = {function, context, owner};
    addresses_[at.linear()] = at;
    return at;
}

const HandlerTable::Binding* HandlerTable::find(uint32_t linear) const {
    auto it = bindings_.find(linear & Memory::kMask);
    return it == bindings_.end() ? nullptr : &it->second;
}

void HandlerTable::unbind_owner(uint16_t owner) {
    for (auto it = bindings_.begin(); it != bindings_.end();) {
        if (it->second.owner == owner) {
            addresses_.erase(it->first);
            it = bindings_.erase(it);
        } else {
            ++it;
        }
    }
}

} // namespace platform::sim
