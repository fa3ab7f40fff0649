// A translation longer than a record split into several records: the first under the headword,
// the others under continuation headwords that sort directly after it.
#pragma once

#include "importer/entry_conversion.h"

#include <cstddef>
#include <string>
#include <vector>

namespace importer {

// The texts of the records, each of 1 to `limit` bytes, in order. A translation that fits is one
// record. Otherwise each record ends before the strongest division that starts after the first
// third of what fits (a homonym before a part of speech before a sense before a subsense), else
// after the last semicolon there (between two phrases), else at the last space that fits; only a
// word longer than a record is cut inside it. A later record that begins inside a homonym or a
// part of speech opens with them in brackets ("[III v.] 1) ..."), so that it reads on its own.
std::vector<std::string> split_translation(const Translation& translation,
                                           std::size_t limit = kTranslationLimit);

// The headword of part `part` (from 2) of `parts`: the headword, two spaces, and the part and
// the count ("run  2/5"); the part is padded with spaces on the left to the width of the count
// ("run   2/18", "run  12/18"). The two spaces put it after the headword and before every other
// headword that begins with it, as VocMake sorts (a source text of VocImport holds no two spaces
// together), and the padding keeps the parts in order, a space sorting before a digit. Empty when
// the result would be longer than kHeadwordLimit.
std::string continuation_headword(const std::string& headword, std::size_t part, std::size_t parts);

// Whether a headword is that of a later part: it holds the two spaces of continuation_headword.
bool is_continuation(const std::string& headword);

// Whether `headword` is `word` or the headword of one of its later parts.
bool is_record_of(const std::string& headword, const std::string& word);

} // namespace importer
