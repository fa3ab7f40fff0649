// UTF-8 text of the dictionaries we read, turned into code points.
#pragma once

#include <string>
#include <string_view>

namespace importer {

// Decodes UTF-8. A byte that does not start a well-formed sequence (stray continuation bytes,
// overlong forms, surrogates, values past U+10FFFF, a sequence cut short) is dropped and decoding
// goes on with the next byte, so damaged text loses only the damaged characters.
std::u32string decode_utf8(std::string_view bytes);

} // namespace importer
