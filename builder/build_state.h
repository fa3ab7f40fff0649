// What VocMake's phases (analysis with the sort, writing) share for the whole run.
#pragma once

#include "builder/callback_sort.h"
#include "builder/work_layout.h"
#include "dictionary/format.h"

#include <stdint.h>
#include <string>

namespace builder {

// A bare name: the work file lies in the current directory.
inline constexpr char kWorkName[] = "TEMPXYZ0.$$$";

struct BuildState {
    std::string source_name;
    std::string dictionary_name;
    std::string work_name = kWorkName;
    dictionary::DictionaryHeader header{};
    uint16_t max_word_len = 0;
    uint16_t max_trans_len = 0;
    uint32_t entry_count = 0; // counted without wrapping; the sort refuses more than 65535
    // The sort's outcome, reported when the writing begins; the layout is planned only when the
    // sort is done.
    SortResult sort_result = SortResult::sort_done;
    uint16_t sorted_count = 0;
    WorkLayout layout;
};

} // namespace builder
