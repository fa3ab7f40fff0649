/*
 * Keeps one separately allocated record per PSP, so a pointer handed out stays valid until that
 * PSP is erased or added again.
 */
#include "platform/sim/programs.h"

namespace platform::sim {

ProgramRecord& Programs::add(uint16_t psp) {
    auto& slot = records_[psp];
    slot = std::make_unique<ProgramRecord>();
    slot->psp = psp;
    return *slot;
}

ProgramRecord* Programs::find(uint16_t psp) {
    auto it = records_.find(psp);
    return it == records_.end() ? nullptr : it->second.get();
}

ProgramRecord* Programs::holding(uint32_t linear) {
    for (auto& [psp, r] : records_) {
        // The segment spans 64 KiB: 1234h holds linear 12340h to 2233Fh. Zero means none is set.
        uint32_t start = uint32_t(r->data_segment) << 4;
        if (r->data_segment != 0 && linear >= start && linear < start + 0x10000) return r.get();
    }
    return nullptr;
}

std::vector<ProgramRecord*> Programs::all() {
    std::vector<ProgramRecord*> out;
    for (auto& [psp, r] : records_)
        out.push_back(r.get());
    return out;
}

} // namespace platform::sim
