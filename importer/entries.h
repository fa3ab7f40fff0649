// An entry on its way through VocImport: as a dictionary reader finds it (RawEntry, handed to an
// EntrySink in the dictionary's order) and as the source text for VocMake holds it (SourceEntry).
#pragma once

#include <cstddef>
#include <functional>
#include <string>

namespace importer {

struct RawEntry {
    std::u32string headword;
    // The definition as plain text; line breaks are '\n' (or any other Unicode line break).
    std::u32string definition;
    // The word the definition was written for: the headword itself, or for a synonym the word
    // whose definition it shares. Its repetition at the start of the definition is removed.
    std::u32string defined_word;
    // The headword is a search key (dictd's index keeps words folded to lower case and without
    // punctuation), so the database's own spelling, where the definition repeats it, is better.
    bool headword_is_search_key = false;
    // One of the database's entries about itself, not a word of the dictionary.
    bool information = false;
};

using EntrySink = std::function<void(const RawEntry&)>;

// What VocMake keeps of a line, after trimming: 40 characters of a headword, 512 bytes of a
// translation.
inline constexpr std::size_t kHeadwordLimit = 40;
inline constexpr std::size_t kTranslationLimit = 512;

// One record of the source text: a headword line and a translation line, in CP866.
struct SourceEntry {
    std::string headword;    // 1 to kHeadwordLimit CP866 characters, no control characters
    std::string translation; // 1 to kTranslationLimit CP866 bytes, no control characters
};

} // namespace importer
