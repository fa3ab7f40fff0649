/*
 * Converts CP866 bytes to UTF-8 in three ways, for the screen, for typed keys and for console
 * output, and formats raw bytes as hexadecimal. The first two map each byte through the kToUnicode
 * table and encode it with append_utf8(); console output goes through the dictionary's own
 * converter.
 */
#include "apps/script/screen_text.h"

#include "dictionary/console.h"
#include "dictionary/cp866.h"

namespace script {

namespace {

// Three bytes is the longest form built, so the code point must be below 10000h. For example,
// 0410h takes the middle branch and becomes D0h 90h.
void append_utf8(std::string& out, uint32_t code_point) {
    if (code_point < 0x80) {
        out.push_back(char(code_point));
    } else if (code_point < 0x800) {
        out.push_back(char(0xC0 | (code_point >> 6)));
        out.push_back(char(0x80 | (code_point & 0x3F)));
    } else {
        out.push_back(char(0xE0 | (code_point >> 12)));
        out.push_back(char(0x80 | ((code_point >> 6) & 0x3F)));
        out.push_back(char(0x80 | (code_point & 0x3F)));
    }
}

constexpr uint8_t kDelete = 0x7F;

} // namespace

std::string screen_glyphs(std::string_view cp866) {
    std::string out;
    for (char c : cp866) {
        uint8_t byte = uint8_t(c);
        append_utf8(out, byte == 0 ? ' ' : dictionary::cp866::kToUnicode[byte]);
    }
    return out;
}

std::string typed_text(std::string_view cp866) {
    std::string out;
    for (char c : cp866) {
        uint8_t byte = uint8_t(c);
        if (byte < 0x20 || byte == kDelete) {
            out.push_back('^');
            // Flipping bit 6 gives the caret letter: 0Dh becomes 4Dh, "M", and 7Fh becomes 3Fh,
            // "?".
            out.push_back(char(byte ^ 0x40));
        } else {
            append_utf8(out, dictionary::cp866::kToUnicode[byte]);
        }
    }
    return out;
}

std::string console_text(std::string_view cp866) {
    std::string utf8 =
        dictionary::console::to_utf8(reinterpret_cast<const uint8_t*>(cp866.data()), cp866.size());
    std::string out;
    // A CR is dropped only when an LF follows directly; a lone CR, or one ending the text, is
    // kept.
    for (size_t i = 0; i < utf8.size(); ++i)
        if (!(utf8[i] == '\r' && i + 1 < utf8.size() && utf8[i + 1] == '\n'))
            out.push_back(utf8[i]);
    return out;
}

std::string hex_bytes(const uint8_t* bytes, size_t count) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string out;
    for (size_t i = 0; i < count; ++i) {
        out.push_back(kDigits[bytes[i] >> 4]);
        out.push_back(kDigits[bytes[i] & 0x0F]);
    }
    return out;
}

} // namespace script
