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

// A sorted element: the entry's number in source order (2 bytes, little-endian), then its key's
// rank among the distinct keys (2 bytes), found before the sort puts its elements, so that each
// comparison is of two numbers. The SortItem in the sort's arena holds the headword folded, as a
// length-prefixed string. Keys compare as if each were padded with spaces to the longest headword.
constexpr size_t kElementEntrySize = 2;

// A key taken: its entry, the number key_prefix makes of it, its first eight bytes (padded) as a
// big-endian number, and its item. The ranks are found by ordering these.
struct TakenKey {
    uint64_t head;
    uint32_t item;
    uint16_t entry;
    uint16_t prefix;
};
using TakenKeys = std::vector<TakenKey>;

// The first pass gives it every entry in source order.
class KeyTaker {
  public:
    KeyTaker(CallbackSort& sort, WorkLayout& layout, TakenKeys& keys)
        : sort_(sort), layout_(layout), keys_(keys) {}
    void take(const dictionary::Headword& word, uint16_t record_size);
    bool out_of_memory() const { return out_of_memory_; }
    bool too_many() const { return too_many_; }

  private:
    CallbackSort& sort_;
    WorkLayout& layout_;
    TakenKeys& keys_;
    uint32_t entry_ = 0;
    bool refused_ = false; // the sort takes no further entries
    bool out_of_memory_ = false;
    bool too_many_ = false; // more entries than the sort takes
};

// The folded keys (length-prefixed) compared as unsigned bytes, the shorter as if padded with
// folded spaces.
bool key_less(const uint8_t* key_a, const uint8_t* key_b);

// A number made of a folded key's first bytes (`length` of them): of two keys, the one that
// key_less puts first never has the larger number.
uint16_t key_prefix(const uint8_t* folded, size_t length);

// Runs the sort with `first_pass` as its input step and keeps its outcome in `state`; the
// layout is planned when the sort is done. Reports nothing: the writing does, in its turn.
void sort_entries(BuildState& state, const std::function<void(KeyTaker&)>& first_pass);

} // namespace builder
