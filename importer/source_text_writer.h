// The source text that VocMake reads: per entry a headword line and a translation line, CP866,
// each line ended by CR LF.
#pragma once

#include "importer/entries.h"

#include <string>
#include <vector>

namespace importer {

// The bytes of the source text.
std::string source_text(const std::vector<SourceEntry>& entries);

// Writes the source text to `file_name`, replacing the file. Throws ImportError when the file
// cannot be made or written completely.
void write_source_text(const std::vector<SourceEntry>& entries, const std::string& file_name);

} // namespace importer
