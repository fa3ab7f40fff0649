// Helpers of the importer's tests: files, and dictd databases made with Debian's dictfmt.
#pragma once

#include <string>
#include <string_view>

namespace importer::test {

void write_file(const std::string& name, std::string_view bytes);
std::string read_file(const std::string& name);

// Makes NAME.index and NAME.dict with Debian's dictfmt from a text in its -j form (":headword:"
// lines, each followed by its definition); NAME.dict.dz instead with `compress`.
void make_dictd(const std::string& name, std::string_view j_form_text, bool compress = false,
                std::string_view options = "--utf8");

} // namespace importer::test
