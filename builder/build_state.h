// What VocMake's phases (analysis with the sort, writing) share for the whole run.
#pragma once

#include "builder/callback_sort.h"
#include "builder/work_layout.h"
#include "dictionary/format.h"
#include "dictionary/host_file.h"

#include <stdint.h>
#include <string>

namespace builder {

// The beginning of the work file's name, in the dictionary's folder (else in $TMPDIR); the name
// is removed as soon as the file is made, so the file is the run's alone and goes when it ends.
inline constexpr char kWorkPrefix[] = "TEMPXYZ0.";

struct BuildState {
    std::string source_name;
    std::string dictionary_name;
    dictionary::HostFile work; // open from the analysis to the end of the writing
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
