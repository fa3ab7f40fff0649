/*
 * Turns bytes into code points by asking the shared decoder at each position and skipping one byte
 * whenever it refuses.
 */
#include "importer/utf8_decoder.h"

#include "dictionary/cp866.h"

namespace importer {

std::u32string decode_utf8(std::string_view bytes) {
    const auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
    std::u32string text;
    // Enough for any input, since a code point takes at least one byte.
    text.reserve(bytes.size());
    size_t at = 0;
    while (at < bytes.size()) {
        uint32_t code_point = 0;
        if (dictionary::cp866::decode_utf8(data, bytes.size(), at, code_point)) {
            text.push_back(char32_t(code_point));
        } else {
            ++at;
        }
    }
    return text;
}

} // namespace importer
