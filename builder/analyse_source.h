// VocMake's first phase: the source text read twice, checked and measured, then copied into the
// work file as records of one fixed length.
#pragma once

#include "builder/build_state.h"

namespace builder {

// On return the work file is complete and closed, and the lengths, the count and the header's
// eof_mark, signature and column_width are final. Failures end the program.
void analyse_source(BuildState& state);

} // namespace builder
