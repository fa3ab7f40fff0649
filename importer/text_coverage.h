// How much of a dictionary's text an import brings over: the measure behind VocImport's figures
// (bench/importer/import_coverage) and the check of them in the tests.
#pragma once

#include "importer/entries.h"

#include <cstddef>
#include <string>
#include <vector>

namespace importer {

struct Share {
    std::size_t source = 0; // counted in the input
    std::size_t kept = 0;   // of those, found in the records
};

// The letters (Latin and Cyrillic, with or without accents) and digits of the definitions, against
// those of the records' translations. Transcriptions ([...], /.../) are left out on both sides,
// since they change their letters; so is a first line that only repeats the headword, which the
// import drops. The headwords of entries joined to another of the same key count in the records.
Share text_share(const std::vector<RawEntry>& source, const std::vector<SourceEntry>& records);

// The numbered senses ("1)", "2)" ...) of the entries with headword `word`, against those whose
// text, as the import writes it, stands in the records of `word` (its first record and its parts).
Share senses_of(const std::string& word, const std::vector<RawEntry>& source,
                const std::vector<SourceEntry>& records);

} // namespace importer
