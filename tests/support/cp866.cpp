/*
 * Turns UTF-8 test texts into CP866 bytes through the dictionary's own converter; both overloads
 * end in the same checked call.
 */
#include "tests/support/cp866.h"

#include "dictionary/cp866.h"

#include <stdexcept>

namespace support {

std::string cp866(std::string_view utf8) {
    std::string bytes;
    // On failure the bytes gathered so far are dropped.
    if (!dictionary::cp866::from_utf8(reinterpret_cast<const uint8_t*>(utf8.data()), utf8.size(),
                                      [&bytes](uint8_t byte) { bytes.push_back(char(byte)); }))
        throw std::invalid_argument("not CP866: " + std::string(utf8));
    return bytes;
}

std::string cp866(std::u8string_view utf8) {
    return cp866(std::string_view(reinterpret_cast<const char*>(utf8.data()), utf8.size()));
}

} // namespace support
