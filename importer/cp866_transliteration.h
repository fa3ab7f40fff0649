// Unicode text to CP866, the way a reader of a DOS screen wants it: what CP866 holds stays itself,
// what it lacks becomes its plain equivalent where there is one, and is dropped otherwise.
#pragma once

#include <string>

namespace importer {

// Appends the CP866 form of `c` to `out`: one byte for a character of the code page, a few ASCII
// bytes for a plain equivalent ("—" gives "-", "…" gives "...", "æ" gives "ae"), one space for any
// kind of white space or line break, and nothing for a combining mark (the stress mark of Russian
// dictionaries above all), a control or format character, or a character without an equivalent.
void append_cp866(char32_t c, std::string& out);

} // namespace importer
