// An entry as the look-up prints it: the headword on a line, then the translation in UTF-8, a new
// line before each homonym ("II [laIt]"), part of speech ("2. v.") and sense ("3)") that the
// dictionary numbers.
#pragma once

#include "apps/lookup/dictionary_entries.h"

#include <string>

namespace lookup {

std::string entry_text(const Entry& entry);

} // namespace lookup
