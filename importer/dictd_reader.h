// dictd databases: NAME.index (headword TAB offset TAB length, optionally TAB original headword,
// one a line) pointing into NAME.dict or NAME.dict.dz.
#pragma once

#include "importer/entries.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace importer {

struct DictdFiles {
    std::string index;
    std::string data; // NAME.dict or NAME.dict.dz
};

// A number in dictd's base64 (digits A-Z a-z 0-9 + /, most significant first); nothing for an
// empty text, a foreign character, or a value of more than 60 bits.
std::optional<std::uint64_t> decode_dictd_number(std::string_view digits);

// True for the database's entries about itself ("00-database-info", "00databaseshort" ...).
bool is_dictd_information(std::string_view headword);

// Hands every index line's entry to `sink`, in index order. A malformed or truncated index, or an
// entry that lies past the end of the data, throws ImportError before that entry is handed on.
void read_dictd(const DictdFiles& files, const EntrySink& sink);

} // namespace importer
