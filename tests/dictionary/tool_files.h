// Test support for the tools: a built tool run inside a test's own folder, and dictionary files
// written and read through the library.
#pragma once

#include "dictionary/format.h"
#include "tests/support/process.h"
#include "tests/support/temp_folder.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace dictionary::testing {

using Entry = std::pair<std::string, std::string>; // headword, translation (plain CP866)

using ToolResult = support::ProcessResult; // standard output and error, as the console shows them

// A dictionary written through the library with records in the order given.
struct DictionarySpec {
    std::vector<Entry> entries;
    std::string title1 = " t1 ";
    std::string title2 = " t2 ";
    uint16_t column_width = 10;
};
void write_dictionary_file(const std::string& path, const DictionarySpec& spec);

// A test's own folder in which the tools run.
class ToolDirectory : public support::TempFolder {
  public:
    // Runs the program with the directory as its current directory.
    ToolResult run(const std::string& program, const std::vector<std::string>& arguments) const;

    // The dictionary `name` in the directory, of `entries` in the order given.
    void write_dictionary(const std::string& name, std::vector<Entry> entries,
                          uint16_t column_width = 10, std::string title1 = " t1 ") const;
};

// All records of a dictionary file, read in file order through its record_count; fails the
// current test when the file does not open or a record does not read.
std::vector<Entry> read_dictionary_file(const std::string& path);

// The header of a dictionary file in the directory; fails the current test when the file is
// shorter than a header.
DictionaryHeader header_of(const ToolDirectory& dir, const std::string& name);

// UTF-8 text as the tools write it on the console from CP866.
std::string utf8(const std::string& cp866);

// The headwords, or the translations, of entries in their order.
std::vector<std::string> headwords(const std::vector<Entry>& entries);
std::vector<std::string> translations(const std::vector<Entry>& entries);

// A title of a header as its bytes.
template <size_t N> std::string text_of(const LengthString<N>& title) {
    return std::string(reinterpret_cast<const char*>(title.data()), title.length());
}

} // namespace dictionary::testing
