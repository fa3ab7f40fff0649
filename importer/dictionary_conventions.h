// The conventions of the dictionaries' texts that a reader of the pop-up would not want raw, made
// plain, and the divisions of an entry that its lines begin (Mueller's homonyms "_I", "_II", its
// parts of speech "1.", "2.", its senses "1)", "2)" and their subsenses "а)", "б)"; FreeDict's
// senses "1.", "2.").
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace importer {

// From the weakest to the strongest: a translation that must be split is split at the strongest
// division near the end of a record.
enum class Division : std::uint8_t { none, subsense, sense, part_of_speech, homonym };

// The division that a line of a definition begins, by its first word.
Division division_of(std::u32string_view line);

// The line made plain: an underscore that marks an abbreviation or a homonym goes ("_n." gives
// "n.", "_разг." "разг.", "_I" "I"); a cross-reference in braces gets parentheses ("{см. go}"
// gives "(см. go)"); a sense number gets a space after it ("10)колледж" gives "10) колледж"), and
// a homonym's number that runs into what follows gets one too ("_III_n." gives "III n.",
// "_III[beIl]" "III [beIl]").
std::u32string plain_conventions(std::u32string_view line);

} // namespace importer
