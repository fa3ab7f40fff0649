// The output step of VocMake's sort run: the records written in sorted order from the work file,
// the index filled on the way, the header last; the work file deleted.
#pragma once

#include "builder/build_state.h"
#include "builder/callback_sort.h"
#include "dictionary/host_file.h"

#include <functional>
#include <stdint.h>

namespace builder {

// `work_offset_of` gives the work-file offset of the entry a sorted element stands for.
void write_dictionary(CallbackSort& sort, BuildState& state, dictionary::HostFile& work,
                      const std::function<uint32_t(const uint8_t*)>& work_offset_of);

} // namespace builder
