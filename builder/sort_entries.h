// VocMake's sort phase: the work file's entries sorted by their folded headwords, the dictionary
// written from inside the sort run as its output step.
#pragma once

#include "builder/build_state.h"
#include "builder/callback_sort.h"
#include "dictionary/host_file.h"

#include <stdint.h>

namespace builder {

// A SortItem in the sort's arena: the entry's work-file offset (4 bytes, little-endian), then its
// headword folded, as a length-prefixed string of max_word_len characters.
constexpr size_t kItemOffsetSize = 4;
constexpr size_t kItemOverhead = kItemOffsetSize + 1;

struct SortPhase {
    BuildState& state;
    dictionary::HostFile work; // left open by load_items for write_dictionary

    void load_items(CallbackSort& sort);
    bool item_less(const CallbackSort& sort, const uint8_t* a, const uint8_t* b);
};

// Returns only on success, after printing the sort's closing line.
void sort_entries(BuildState& state);

// The work-file offset kept in an item.
uint32_t item_work_offset(const uint8_t* item);

} // namespace builder
