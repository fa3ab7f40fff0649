// StarDict dictionaries: NAME.ifo describes them, NAME.idx (or NAME.idx.gz) lists the words with
// the place of their data in NAME.dict (or NAME.dict.dz), and NAME.syn, when present, adds
// synonyms that share the data of a listed word.
#pragma once

#include "importer/entries.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace importer {

struct StarDictFiles {
    std::string ifo;
    std::string idx;  // NAME.idx or NAME.idx.gz
    std::string dict; // NAME.dict or NAME.dict.dz
    std::string syn;  // NAME.syn; read when it exists or the ifo file counts synonyms
};

struct StarDictInfo {
    std::uint64_t word_count = 0;
    std::optional<std::uint64_t> synonym_count;
    std::optional<std::uint64_t> idx_file_size;
    int offset_bits = 32;
    std::string same_type_sequence; // empty: every field carries its type byte
};

// Reads the description; throws ImportError (naming `file_name`) for a file that is no StarDict
// ifo file, a version other than 2.4.2 and 3.0.0, or a missing or malformed number.
StarDictInfo parse_stardict_ifo(std::string_view ifo, const std::string& file_name);

// The plain text of one word's data: its text fields in order, one line each, markup (HTML,
// Pango, XDXF, PowerWord XML) turned into text; resource lists, pictures, sounds and other binary
// fields left out. A text field without its NUL runs to the end of the data. Throws
// ImportError about `record` of `file_name` when the fields do not fit the data.
std::u32string stardict_definition(std::string_view data, const std::string& same_type_sequence,
                                   std::size_t record, const std::string& file_name);

// Hands the listed words to `sink` in the order of NAME.idx, then the synonyms in the order of
// NAME.syn. Every file is read and checked (sizes and counts against the ifo file, offsets
// against the data) before the first entry is handed on; a word's fields are checked as its
// entry is made.
void read_stardict(const StarDictFiles& files, const EntrySink& sink);

} // namespace importer
