// DOS's memory blocks: a chain of memory control blocks in the PC's memory, one paragraph in front
// of each block ('M', or 'Z' for the last; owner PSP, 0 when free; size in paragraphs).
#pragma once

#include "platform/sim/far_memory.h"
#include "platform/sim/machine.h"

#include <optional>
#include <set>
#include <vector>

namespace platform::sim {

class DosMemory {
  public:
    DosMemory(Memory& memory, uint16_t first, uint16_t top);

    // A block of `paragraphs` for `owner`, the first that fits (at `segment` when it is given);
    // nullopt when there is no such free memory.
    std::optional<uint16_t> allocate(uint16_t paragraphs, uint16_t owner, uint16_t segment = 0);
    // `hold`: the block is free, but not handed out again until `unhold` (the code of the program
    // that freed it still runs in it).
    bool free(uint16_t segment, bool hold = false);
    void unhold(uint16_t segment);
    // Gives false and the most the block can have when it cannot grow to `paragraphs`.
    bool resize(uint16_t segment, uint16_t paragraphs, uint16_t& largest);
    uint16_t largest_free() const;
    bool is_block(uint16_t segment) const;
    uint16_t owner(uint16_t segment) const;
    uint16_t size(uint16_t segment) const;
    void set_owner(uint16_t segment, uint16_t owner);
    void free_all_of(uint16_t owner, uint16_t except = 0);
    std::vector<MemoryBlock> blocks() const;

  private:
    struct Mcb {
        uint16_t at; // segment of the control block
        uint8_t kind;
        uint16_t owner;
        uint16_t size;
    };
    Mcb read(uint16_t at) const;
    void write(const Mcb& mcb);
    std::vector<Mcb> chain() const;
    void split(Mcb& mcb, uint16_t paragraphs);
    void merge_free();

    bool available(const Mcb& mcb) const {
        return mcb.owner == 0 && held_.count(uint16_t(mcb.at + 1)) == 0;
    }

    Memory& memory_;
    uint16_t first_;
    uint16_t top_;
    std::set<uint16_t> held_;
};

} // namespace platform::sim
