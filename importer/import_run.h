// One import: every entry of the input dictionary read, converted and counted.
#pragma once

#include "importer/input_files.h"
#include "importer/entries.h"

#include <cstddef>
#include <functional>
#include <vector>

namespace importer {

// A ZANT dictionary counts its records in 16 bits, and VocMake refuses a source of more.
inline constexpr std::size_t kEntryLimit = 65535;

struct ImportCounts {
    std::size_t read = 0;       // entries of the input, synonyms included
    std::size_t written = 0;    // entries of the source text
    std::size_t cut = 0;        // written entries whose headword or translation was cut
    std::size_t skipped = 0;    // empty after conversion, or about the database itself
    std::size_t over_limit = 0; // would have been written, but came after the first kEntryLimit
};

struct ImportResult {
    std::vector<SourceEntry> entries; // in the input's order
    ImportCounts counts;
};

// Called with the number of entries read so far, after each entry.
using ProgressReport = std::function<void(std::size_t read)>;

// Reads and converts the whole input. Throws ImportError for input that cannot be read.
ImportResult import_dictionary(const InputFiles& files, const ProgressReport& progress);

} // namespace importer
