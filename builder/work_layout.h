// Where each record stands in the work file. The work file holds every record in its dictionary
// form, grouped into buckets of consecutive places in sorted order (within a bucket in source
// order), so that the second pass over the source writes each bucket through a small staging
// buffer and the writing reads each bucket in one piece, whatever the order of the source.
#pragma once

#include "dictionary/format.h"

#include <stddef.h>
#include <stdint.h>
#include <vector>

namespace builder {

struct Bucket {
    uint64_t offset = 0;     // in the work file
    uint32_t bytes = 0;      // of its records together
    uint32_t first_rank = 0; // its records' places in sorted order: first_rank to end_rank - 1
    uint32_t end_rank = 0;
};

class WorkLayout {
  public:
    // A bucket holds at most this much, and is read in one piece.
    static constexpr uint32_t kBucketBytes = 2 * 1024 * 1024;
    // So many that the largest dictionary's records fill, each bucket but the last being full to
    // within one record.
    static constexpr size_t kMostBuckets = size_t(dictionary::kMaxRecords) *
                                               dictionary::kMaxRecordSize /
                                               (kBucketBytes - dictionary::kMaxRecordSize) +
                                           1;
    static_assert(kMostBuckets <= 256, "a bucket's number is kept in one byte");

    // The record sizes of the entries, in source order, as the first pass finds them.
    void add_entry(uint16_t record_size) { sizes_.push_back(record_size); }
    // Entry `entry` (from 0, in source order) has place `rank` (from 0) in sorted order.
    void set_rank(uint16_t entry, uint16_t rank);
    // After every entry has its place: the buckets and each record's offset within its bucket.
    void plan();
    bool planned() const { return planned_; }

    uint16_t size_of(size_t entry) const { return sizes_[entry]; }
    uint16_t entry_at(uint32_t rank) const { return entry_at_[rank]; }
    // Bytes of a bucket before the record of `entry`.
    uint32_t place_in_bucket(size_t entry) const { return place_[entry]; }
    size_t bucket_of(size_t entry) const { return bucket_of_[entry]; }
    const std::vector<Bucket>& buckets() const { return buckets_; }
    uint64_t total_bytes() const;

  private:
    std::vector<uint16_t> sizes_;
    std::vector<uint16_t> entry_at_;
    std::vector<uint8_t> bucket_of_;
    std::vector<uint32_t> place_;
    std::vector<Bucket> buckets_;
    bool planned_ = false;
};

} // namespace builder
