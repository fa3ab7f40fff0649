// A dictionary entry turned into the text that VocMake's records will hold.
#pragma once

#include "importer/cp866_transliteration.h"
#include "importer/dictionary_conventions.h"
#include "importer/entries.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace importer {

// Where a division of the entry starts in its translation: `offset` is the byte after a space.
struct DivisionStart {
    std::size_t offset;
    Division division;
};

// The whole translation of an entry on one line of CP866, with the places where its divisions
// start, for splitting it into records.
struct Translation {
    std::string text;
    std::vector<DivisionStart> divisions; // in text order
};

struct ConvertedEntry {
    std::string headword;
    Translation translation;
    bool headword_cut = false; // the headword was longer than VocMake keeps
    bool empty = false;        // nothing of the headword or of the translation is left
};

// Text in CP866 on one line: transliterated, each run of white space and line breaks one space,
// no space at either end. Between '[' and ']' a text is a transcription (cp866_transliteration.h).
std::string to_cp866_line(std::u32string_view text, Context context, Transliteration& how);
// As above, by the learners' table, the drops not counted.
std::string to_cp866_line(std::u32string_view text, Context context = Context::text);

// Makes the entry's texts: both on one line of CP866, the dictionaries' conventions made plain
// (dictionary_conventions.h: Mueller's list of its labels has the headwords "_n.", "_разг." ...), a
// line that ends in a hyphen joined to the next without a space (the hyphen of a compound word at
// which the line was wrapped); a first line of the definition that only repeats the headword (or
// the defined word) removed, but not the pronunciation that follows it between slashes or brackets;
// the headword cut to kHeadwordLimit characters and trimmed again.
// The characters it has no spelling for are counted in `how.dropped`.
ConvertedEntry convert_entry(const RawEntry& raw, Transliteration& how);
ConvertedEntry convert_entry(const RawEntry& raw);

} // namespace importer
