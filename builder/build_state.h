// What VocMake's three phases (analysis, sorting, writing) share for the whole run.
#pragma once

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

    uint32_t work_record_length() const { return uint32_t(max_word_len) + max_trans_len; }
};

} // namespace builder
