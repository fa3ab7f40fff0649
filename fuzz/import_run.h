// A fuzz input's files imported as VocImport imports them, from the files' name.
#pragma once

#include <string>

namespace fuzz {

// Locates and imports `input` (a name without extension); an ImportError is a refusal, which
// any input may earn. A successful import is checked (import_checks.h).
void import_and_check(const std::string& input);

} // namespace fuzz
