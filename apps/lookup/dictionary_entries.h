// The entries of a headword in a dictionary file, read as ZANT's window would show them one after
// another: every record whose headword sorts as the word does, each with the parts that VocImport
// gave an entry longer than a record (the headword, two spaces and the part number) joined to it.
#pragma once

#include <string>
#include <vector>

namespace lookup {

struct Entry {
    std::string headword;    // CP866, as the record has it
    std::string translation; // CP866, the parts joined by a space
    bool operator==(const Entry&) const = default;
};

class DictionaryEntries {
  public:
    // Opens the file for reading only, so that an installed dictionary serves; false with `error`
    // when it cannot be read or is no dictionary of this format.
    bool open(const std::string& file, std::string& error);

    // The entries of `word` (CP866), none when the dictionary lacks it; false with `error` when
    // the file cannot be read there.
    bool find(const std::string& word, std::vector<Entry>& entries, std::string& error);

  private:
    std::string file_;
    std::vector<char> header_;
};

} // namespace lookup
