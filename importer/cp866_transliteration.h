// Unicode text to CP866, the way a reader of a DOS screen wants it: what CP866 holds stays itself,
// what it lacks becomes its plain equivalent where there is one, and is dropped otherwise.
#pragma once

#include <string>

namespace importer {

// Where a character stands: in running text, or in a phonetic transcription ("[haʊs]").
enum class Context { text, transcription };

// Appends the CP866 form of `c` to `out`: one byte for a character of the code page, a few ASCII
// bytes for a plain equivalent ("—" gives "-", "…" gives "...", "é" gives "e"), one space for any
// kind of white space or line break, and nothing for a combining mark (the stress mark of Russian
// dictionaries above all), a control or format character, or a character without an equivalent.
// A phonetic letter becomes its X-SAMPA spelling (phonetic_ascii.h): in a transcription always,
// in running text where it has no plain form ("ʃ" gives "S" in both, "æ" gives "{" in a
// transcription and "ae" in a word).
void append_cp866(char32_t c, std::string& out, Context context = Context::text);

} // namespace importer
