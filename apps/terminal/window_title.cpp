/*
 * Rebuilds a title character by character, dropping malformed bytes and control characters, and
 * wraps the rest in an OSC 2 sequence.
 */
#include "apps/terminal/window_title.h"

#include "apps/terminal/screen_charset.h"
#include "dictionary/cp866.h"

namespace terminal {

namespace {

constexpr uint32_t kDelete = 0x7F;
constexpr uint32_t kLastC1 = 0x9F;

bool printable(uint32_t c) {
    return c >= 0x20 && !(c >= kDelete && c <= kLastC1);
}

} // namespace

std::string title_sequence(std::string_view utf8) {
    std::string out = "\x1b]2;";
    auto bytes = reinterpret_cast<const uint8_t*>(utf8.data());
    size_t at = 0, kept = 0;
    while (at < utf8.size() && kept < kTitleCharacters) {
        uint32_t c = 0;
        if (!dictionary::cp866::decode_utf8(bytes, utf8.size(), at, c)) {
            ++at; // a byte that is no UTF-8 is left out
            continue;
        }
        // Decoding has already moved `at` on, so skipping cannot loop, and a dropped character
        // does not count towards the limit.
        if (!printable(c)) continue;
        append_utf8(out, c);
        ++kept;
    }
    return out + "\x1b\\";
}

} // namespace terminal
