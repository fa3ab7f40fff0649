// One entry as a dictionary reader finds it, before it is turned into source text.
#pragma once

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

} // namespace importer
