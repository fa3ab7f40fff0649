// VocMake's sort: the headwords folded and sorted by the general callback sort, whose input step
// is the analysis's first pass over the source. The places found go into the work layout, so
// that the second pass can write each record into its bucket.
#pragma once

#include "builder/build_state.h"
#include "builder/callback_sort.h"
#include "dictionary/format.h"

#include <functional>
#include <stddef.h>
#include <stdint.h>
#include <vector>

namespace builder {

// A sorted element: the entry's number in source order (2 bytes, little-endian), then a number
// made of its folded key's first bytes (2 bytes), so that most comparisons need not look at the
// item. The SortItem in the sort's arena holds the headword folded, as a length-prefixed string.
// Keys compare as if each were padded with spaces to the longest headword.
constexpr size_t kElementEntrySize = 2;

// The keys taken, by entry: each key's first eight bytes (padded) as a big-endian number, which
// decides most comparisons that the element's number leaves open, and its item.
struct TakenKeys {
    std::vector<uint64_t> heads;
    std::vector<uint32_t> items;
};

// The first pass gives it every entry in source order.
class KeyTaker {
  public:
    KeyTaker(CallbackSort& sort, WorkLayout& layout, TakenKeys& keys)
        : sort_(sort), layout_(layout), keys_(keys) {}
    void take(const dictionary::Headword& word, uint16_t record_size);
    bool out_of_memory() const { return out_of_memory_; }

  private:
    CallbackSort& sort_;
    WorkLayout& layout_;
    TakenKeys& keys_;
    uint32_t entry_ = 0;
    bool refused_ = false; // the sort takes no further entries
    bool out_of_memory_ = false;
};

// The folded keys (length-prefixed) compared as unsigned bytes, the shorter as if padded with
// folded spaces.
bool key_less(const uint8_t* key_a, const uint8_t* key_b);

// The number a sorted element carries for a folded key of `length` bytes: of two keys, the one
// that key_less puts first never has the larger number.
uint16_t key_prefix(const uint8_t* folded, size_t length);

// Runs the sort with `first_pass` as its input step and keeps its outcome in `state`; the
// layout is planned when the sort is done. Reports nothing: the writing does, in its turn.
void sort_entries(BuildState& state, const std::function<void(KeyTaker&)>& first_pass);

} // namespace builder
