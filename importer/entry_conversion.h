// A dictionary entry turned into a source-text entry that VocMake keeps as it stands.
#pragma once

#include "importer/entries.h"

#include <string>
#include <string_view>

namespace importer {

struct ConvertedEntry {
    SourceEntry entry;
    bool cut = false;   // the headword or the translation was longer than VocMake keeps
    bool empty = false; // nothing of the headword or of the translation is left: not written
};

// Text in CP866 on one line: transliterated, each run of white space and line breaks one space,
// no space at either end.
std::string to_cp866_line(std::u32string_view text);

// Makes the source-text entry: both texts on one line of CP866; a first line of the definition
// that only repeats the headword (or the defined word), perhaps with its pronunciation between
// slashes or brackets, removed; the headword cut to kHeadwordLimit characters and the translation
// to kTranslationLimit bytes, each trimmed again after the cut.
ConvertedEntry convert_entry(const RawEntry& raw);

} // namespace importer
