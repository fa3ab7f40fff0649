#include "builder/source_text_form.h"

#include "builder/source_reader.h"
#include "dictionary/cp866.h"

#include <array>
#include <cstring>

namespace builder {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr std::string_view kCrLf = "\r\n";
constexpr uint32_t kFirstNonAscii = 0x80;

const uint8_t* bytes_of(std::string_view text) {
    return reinterpret_cast<const uint8_t*>(text.data());
}

// Where the first byte sequence that is not UTF-8 begins, or npos; `multi_byte` tells whether a
// character of more than one byte came before it.
size_t first_non_utf8(std::string_view text, bool& multi_byte) {
    multi_byte = false;
    for (size_t at = 0; at < text.size();) {
        if (uint8_t(text[at]) < kFirstNonAscii) {
            ++at;
            continue;
        }
        uint32_t code_point = 0;
        size_t from = at;
        if (!dictionary::cp866::decode_utf8(bytes_of(text), text.size(), at, code_point))
            return from;
        multi_byte = true;
    }
    return std::string_view::npos;
}

// The CP866 byte of each character above 0x7F that CP866 holds as text; 0 for the others. The
// screen glyphs of the control bytes (a smiling face for 0x01, an arrow for 0x1A) are no text:
// taken for their bytes they would end lines or the text.
class FromUnicode {
  public:
    FromUnicode() {
        for (unsigned byte = kFirstNonAscii; byte < 256; ++byte)
            table_[dictionary::cp866::kToUnicode[byte]] = uint8_t(byte);
    }
    uint8_t operator[](uint32_t code_point) const {
        return code_point < table_.size() ? table_[code_point] : 0;
    }

  private:
    std::array<uint8_t, 0x10000> table_{};
};

std::string from_utf8(std::string_view text, std::vector<SkippedCharacter>& skipped) {
    static const FromUnicode cp866;
    if (text.substr(0, kByteOrderMark.size()) == kByteOrderMark)
        text.remove_prefix(kByteOrderMark.size());
    std::string out;
    out.reserve(text.size());
    uint64_t line = 1;
    for (size_t at = 0; at < text.size();) {
        const uint8_t lead = uint8_t(text[at]);
        if (lead < kFirstNonAscii) {
            if (lead == kLf && (at == 0 || uint8_t(text[at - 1]) != kCr)) out += char(kCr);
            if (lead == kLf) ++line;
            out += char(lead);
            ++at;
            continue;
        }
        uint32_t code_point = 0;
        const size_t from = at;
        dictionary::cp866::decode_utf8(bytes_of(text), text.size(), at, code_point);
        if (uint8_t byte = cp866[code_point]; byte != 0)
            out += char(byte);
        else
            skipped.push_back({line, code_point, std::string(text.substr(from, at - from))});
    }
    return out;
}

std::string crlf_lines(std::string_view text) {
    std::string out;
    out.reserve(text.size() + text.size() / 16);
    for (char c : text) {
        if (uint8_t(c) == kLf) out += char(kCr);
        out += c;
    }
    return out;
}

} // namespace

std::optional<std::string> as_source_form(std::string_view text,
                                          std::vector<SkippedCharacter>& skipped) {
    bool multi_byte = false;
    if (first_non_utf8(text, multi_byte) == std::string_view::npos && multi_byte)
        return from_utf8(text, skipped);
    if (text.find(char(kLf)) != std::string_view::npos &&
        text.find(kCrLf) == std::string_view::npos)
        return crlf_lines(text);
    return std::nullopt;
}

bool shows_own_form(std::string_view prefix) {
    constexpr size_t kLongestCharacter = 4; // one cut at the end of the prefix is no proof
    bool multi_byte = false;
    const size_t not_utf8 = first_non_utf8(prefix, multi_byte);
    return prefix.find(kCrLf) != std::string_view::npos && not_utf8 != std::string_view::npos &&
           not_utf8 + kLongestCharacter <= prefix.size();
}

bool TextInMemory::read(void* buffer, uint16_t count, uint16_t& got) {
    const size_t available = position_ < text_.size() ? text_.size() - position_ : 0;
    got = uint16_t(count < available ? count : available);
    if (got > 0) std::memcpy(buffer, text_.data() + position_, got);
    position_ += got;
    return true;
}

} // namespace builder
