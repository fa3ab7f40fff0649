/*
 * Groups records of varying size into buckets that follow the sorted order. Every size must be
 * added first, then every rank set, and only then can plan derive buckets and offsets.
 */
#include "builder/work_layout.h"

namespace builder {

void WorkLayout::set_rank(uint16_t entry, uint16_t rank) {
    // The table is sized on the first call; an entry added between calls would clear the ranks
    // already set.
    if (entry_at_.size() != sizes_.size()) entry_at_.assign(sizes_.size(), 0);
    entry_at_[rank] = entry;
}

void WorkLayout::plan() {
    const size_t count = sizes_.size();
    bucket_of_.assign(count, 0);
    place_.assign(count, 0);
    buckets_.clear();
    uint64_t offset = 0;
    for (uint32_t rank = 0; rank < count; ++rank) {
        uint16_t size = sizes_[entry_at_[rank]];
        if (buckets_.empty() || buckets_.back().bytes + size > kBucketBytes) {
            buckets_.push_back(Bucket{offset, 0, rank, rank});
        }
        Bucket& bucket = buckets_.back();
        bucket.bytes += size;
        bucket.end_rank = rank + 1;
        offset += size;
    }
    for (size_t b = 0; b < buckets_.size(); ++b)
        for (uint32_t rank = buckets_[b].first_rank; rank < buckets_[b].end_rank; ++rank)
            bucket_of_[entry_at_[rank]] = uint8_t(b);
    // Walking in source order, each record starts where its bucket is filled so far: sizes 10, 20
    // and 30 in one bucket get places 0, 10 and 30.
    std::vector<uint32_t> filled(buckets_.size(), 0);
    for (size_t entry = 0; entry < count; ++entry) {
        place_[entry] = filled[bucket_of_[entry]];
        filled[bucket_of_[entry]] += sizes_[entry];
    }
    planned_ = true;
}

uint64_t WorkLayout::total_bytes() const {
    uint64_t total = 0;
    for (uint16_t size : sizes_)
        total += size;
    return total;
}

} // namespace builder
