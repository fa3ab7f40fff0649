// Unicode text to CP866, the way a reader of a DOS screen wants it: what CP866 holds stays itself,
// what it lacks becomes its plain equivalent where there is one, and is dropped otherwise.
#pragma once

#include "importer/phonetic_ascii.h"

#include <cstddef>
#include <string>

namespace importer {

// Where a character stands: in running text, or in a phonetic transcription ("[haʊs]").
enum class Context { text, transcription };

// How one import spells what CP866 lacks, and how many characters it found no spelling for.
struct Transliteration {
    PhoneticTable phonetic = PhoneticTable::learners;
    std::size_t dropped = 0;
};

// Appends the CP866 form of `c` to `out`: one byte for a character of the code page, a few ASCII
// bytes for a plain equivalent ("—" gives "-", "…" gives "...", "é" gives "e"), one space for any
// kind of white space or line break, and nothing for a combining mark (the stress mark of Russian
// dictionaries above all), a control or format character, or a character without an equivalent.
// A phonetic letter becomes its spelling in the chosen table (phonetic_ascii.h): in a
// transcription always, in running text where it has no plain form ("ʃ" gives "sh" in both, "æ"
// "ae"; by X-SAMPA "S", and "{" in a transcription). A character dropped for want of any form is
// counted in `how.dropped`.
void append_cp866(char32_t c, std::string& out, Context context, Transliteration& how);
// As above, by the learners' table, the drops not counted.
void append_cp866(char32_t c, std::string& out, Context context = Context::text);

} // namespace importer
