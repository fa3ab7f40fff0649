// VocMake's writing, the sort phase as the console shows it: the sort's outcome reported, the
// records copied from the work file's buckets in sorted order, the index filled on the way, the
// header last; the work file deleted.
#pragma once

#include "builder/build_state.h"

namespace builder {

// Returns only on success, after printing the sort's closing line.
void write_dictionary(BuildState& state);

} // namespace builder
