// One import: every entry of the input dictionary read, converted, split into records and counted.
#pragma once

#include "importer/entries.h"
#include "importer/input_files.h"
#include "importer/phonetic_ascii.h"

#include <cstddef>
#include <functional>
#include <vector>

namespace importer {

// A ZANT dictionary counts its records in 16 bits, and VocMake refuses a source of more.
inline constexpr std::size_t kRecordLimit = 65535;

struct ImportCounts {
    std::size_t read = 0;       // entries of the input, synonyms included
    std::size_t written = 0;    // entries of the input that the source text holds
    std::size_t split = 0;      // written entries that take more than one record
    std::size_t records = 0;    // records of the source text
    std::size_t cut = 0;        // written entries whose headword or translation was cut
    std::size_t skipped = 0;    // empty after conversion, or about the database itself
    std::size_t over_limit = 0; // not written: their records would have gone past kRecordLimit
    std::size_t dropped = 0;    // characters left out for want of any CP866 form or spelling
};

struct ImportResult {
    std::vector<SourceEntry> entries; // the records: per entry the first, then its parts
    ImportCounts counts;
};

// Called with the number of entries read so far, after each entry.
using ProgressReport = std::function<void(std::size_t read)>;

// Hands every entry of the input to `sink`, in the input's order.
void read_entries(const InputFiles& files, const EntrySink& sink);

// Reads and converts the whole input, in the input's order. An entry whose translation does not
// fit a record becomes several (record_split.h). Entries whose headwords VocMake sorts as equal
// ("High" and "high") are joined into one, each later one's text after its headword, when one of
// them takes more than a record: so the parts follow the first record with no other between. The
// entries are written whole as long as their records stay within kRecordLimit; the first entry
// that does not fit and all after it are not written. Throws ImportError for input that cannot be
// read.
// Transcriptions are spelt by `phonetic` (phonetic_ascii.h).
ImportResult import_dictionary(const InputFiles& files, const ProgressReport& progress,
                               PhoneticTable phonetic = PhoneticTable::learners);

} // namespace importer
