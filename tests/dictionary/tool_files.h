// Test support for the tools: a fresh directory per test, files in it, a built tool run inside
// it, and dictionary files written and read through the library.
#pragma once

#include "dictionary/format.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace dictionary::testing {

using Entry = std::pair<std::string, std::string>; // headword, translation (plain CP866)

struct ToolResult {
    std::string output; // standard output, as the console gets it
    int exit_code = -1;
};

class ToolDirectory {
  public:
    ToolDirectory();
    ~ToolDirectory();
    ToolDirectory(const ToolDirectory&) = delete;
    ToolDirectory& operator=(const ToolDirectory&) = delete;

    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }

    void write(const std::string& name, const std::string& bytes) const;
    void write(const std::string& name, const std::vector<uint8_t>& bytes) const;
    std::string read(const std::string& name) const;
    std::vector<uint8_t> read_bytes(const std::string& name) const;
    bool exists(const std::string& name) const;

    // Runs the program with the directory as its current directory.
    ToolResult run(const std::string& program, const std::vector<std::string>& arguments) const;

  private:
    std::string path_;
};

// A dictionary written through the library with records in the order given.
struct DictionarySpec {
    std::vector<Entry> entries;
    std::string title1 = " t1 ";
    std::string title2 = " t2 ";
    uint16_t column_width = 10;
};
void write_dictionary_file(const std::string& path, const DictionarySpec& spec);

// All records of a dictionary file, read in file order through its record_count; fails the
// current test when the file does not open or a record does not read.
std::vector<Entry> read_dictionary_file(const std::string& path);

// The header of a dictionary file in the directory; fails the current test when the file is
// shorter than a header.
DictionaryHeader header_of(const ToolDirectory& dir, const std::string& name);

// UTF-8 text as the tools write it on the console from CP866.
std::string utf8(const std::string& cp866);

} // namespace dictionary::testing
