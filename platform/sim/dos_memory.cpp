/*
 * Hands out memory in paragraphs from a chain of control blocks that lives in the simulated memory
 * itself, where programs can see and damage it. Nothing about the chain is cached: each operation
 * walks it afresh, works on copies of the blocks and must write them back. Splitting makes a new
 * header out of one paragraph, and merging joins free neighbours again. Only the set of held
 * segments is kept on the host side.
 */
#include "platform/sim/dos_memory.h"

namespace platform::sim {

namespace {
constexpr uint8_t kMiddle = 'M';
constexpr uint8_t kLast = 'Z';
} // namespace

DosMemory::DosMemory(Memory& memory, uint16_t first, uint16_t top)
    : memory_(memory), first_(first), top_(top) {
    // One free block covers everything but its own header: from 0200h to a top of A000h it has
    // 9DFFh paragraphs.
    write({first_, kLast, 0, uint16_t(top_ - first_ - 1)});
}

DosMemory::Mcb DosMemory::read(uint16_t at) const {
    Memory& m = memory_;
    return {at, m.byte({0, at}), m.word({1, at}), m.word({3, at})};
}

void DosMemory::write(const Mcb& mcb) {
    memory_.set_byte({0, mcb.at}, mcb.kind);
    memory_.set_word({1, mcb.at}, mcb.owner);
    memory_.set_word({3, mcb.at}, mcb.size);
}

std::vector<DosMemory::Mcb> DosMemory::chain() const {
    std::vector<Mcb> out;
    // 32 bits wide, so that a large size in a damaged block moves past the top and ends the loop
    // instead of wrapping round.
    uint32_t at = first_;
    while (at < top_) {
        Mcb mcb = read(uint16_t(at));
        if (mcb.kind != kMiddle && mcb.kind != kLast) break; // a damaged chain ends here
        out.push_back(mcb);
        if (mcb.kind == kLast) break;
        at += uint32_t(mcb.size) + 1;
    }
    return out;
}

void DosMemory::split(Mcb& mcb, uint16_t paragraphs) {
    if (mcb.size <= paragraphs) return;
    // One paragraph of the remainder becomes its header: cutting 10h down to 6 leaves a block of
    // 9. The remainder inherits the kind, so the end of the chain stays marked.
    Mcb rest{uint16_t(mcb.at + paragraphs + 1), mcb.kind, 0, uint16_t(mcb.size - paragraphs - 1)};
    write(rest);
    mcb.kind = kMiddle;
    mcb.size = paragraphs;
    write(mcb);
}

std::optional<uint16_t> DosMemory::allocate(uint16_t paragraphs, uint16_t owner, uint16_t segment) {
    merge_free();
    for (Mcb mcb : chain()) {
        if (!available(mcb)) continue;
        uint32_t start = mcb.at + 1u, end = start + mcb.size;
        if (segment == 0) {
            if (mcb.size < paragraphs) continue;
        } else {
            if (segment < start || uint32_t(segment) + paragraphs > end) continue;
            if (segment > start) { // a free block stays in front
                // With a block starting at 0201h and 0210h wanted, the front part keeps 0Eh
                // paragraphs, which puts the new header at 020Fh, just before the wanted segment.
                split(mcb, uint16_t(segment - start - 1));
                mcb = read(uint16_t(segment - 1));
            }
        }
        split(mcb, paragraphs);
        mcb.owner = owner;
        write(mcb);
        return uint16_t(mcb.at + 1);
    }
    return std::nullopt;
}

bool DosMemory::is_block(uint16_t segment) const {
    for (const Mcb& mcb : chain())
        if (mcb.at + 1 == segment) return true;
    return false;
}

uint16_t DosMemory::owner(uint16_t segment) const {
    // Trusts the caller that a control block lies in front of the segment; is_block can check that
    // first.
    return read(uint16_t(segment - 1)).owner;
}
uint16_t DosMemory::size(uint16_t segment) const {
    return read(uint16_t(segment - 1)).size;
}

void DosMemory::set_owner(uint16_t segment, uint16_t owner) {
    Mcb mcb = read(uint16_t(segment - 1));
    mcb.owner = owner;
    write(mcb);
}

bool DosMemory::free(uint16_t segment, bool hold) {
    if (!is_block(segment)) return false;
    set_owner(segment, 0);
    // The hold must be in place before the merge, or the block would be joined to a free neighbour
    // and handed out.
    if (hold) held_.insert(segment);
    merge_free();
    return true;
}

void DosMemory::unhold(uint16_t segment) {
    held_.erase(segment);
    merge_free();
}

bool DosMemory::resize(uint16_t segment, uint16_t paragraphs, uint16_t& largest) {
    // Merging first means one look at the next block finds all the room behind this one.
    merge_free();
    Mcb mcb = read(uint16_t(segment - 1));
    uint32_t room = mcb.size;
    if (mcb.kind == kMiddle) {
        Mcb next = read(uint16_t(mcb.at + mcb.size + 1));
        // The next header is gained as well: 10h with 20h free behind it can grow to 31h.
        if (available(next)) room += uint32_t(next.size) + 1;
    }
    if (paragraphs > room) {
        largest = uint16_t(room);
        return false;
    }
    if (paragraphs > mcb.size) { // take the free block after it
        // Swallows the whole neighbour, including its kind in case it was the last; the split
        // below gives back what is not needed.
        Mcb next = read(uint16_t(mcb.at + mcb.size + 1));
        mcb.kind = next.kind;
        mcb.size = uint16_t(room);
        write(mcb);
    }
    split(mcb, paragraphs);
    // After shrinking, the part cut off may lie in front of another free block.
    merge_free();
    return true;
}

uint16_t DosMemory::largest_free() const {
    uint16_t largest = 0;
    for (const Mcb& mcb : chain())
        if (mcb.owner == 0 && mcb.size > largest) largest = mcb.size;
    return largest;
}

void DosMemory::free_all_of(uint16_t owner, uint16_t except) {
    // Walks a snapshot and merges once afterwards, so the segments in it stay valid during the
    // loop.
    for (const Mcb& mcb : chain())
        if (mcb.owner == owner && mcb.at + 1 != except) set_owner(uint16_t(mcb.at + 1), 0);
    merge_free();
}

void DosMemory::merge_free() {
    std::vector<Mcb> blocks = chain();
    for (size_t i = 0; i + 1 < blocks.size();) {
        Mcb& a = blocks[i];
        const Mcb& b = blocks[i + 1];
        if (available(a) && available(b)) {
            // The index stays put after a join, so a run of three or more free blocks collapses
            // into one. A held block interrupts the run.
            a.size = uint16_t(a.size + b.size + 1);
            a.kind = b.kind;
            write(a);
            blocks.erase(blocks.begin() + long(i) + 1);
        } else {
            ++i;
        }
    }
}

std::vector<MemoryBlock> DosMemory::blocks() const {
    std::vector<MemoryBlock> out;
    for (const Mcb& mcb : chain())
        out.push_back({uint16_t(mcb.at + 1), mcb.size, mcb.owner});
    return out;
}

} // namespace platform::sim
