#include "apps/lookup/entry_text.h"

#include "dictionary/console.h"

#include <string_view>

namespace lookup {

namespace {

// Sense numbers have one or two digits; a longer number ("1990.") is a number of the text.
constexpr size_t kMostDigits = 2;

bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

// "12)" (a sense) or "2." (a part of speech) as a word of its own before the text it numbers, at
// the start of `rest`; a cross-reference to a sense ("(см. тж. 1);") numbers nothing.
bool starts_with_number(std::string_view rest) {
    size_t digits = 0;
    while (digits < rest.size() && is_digit(rest[digits]))
        ++digits;
    if (digits == 0 || digits > kMostDigits || digits + 2 > rest.size()) return false;
    return (rest[digits] == ')' || rest[digits] == '.') && rest[digits + 1] == ' ';
}

// A homonym's Roman number ("II") before its transcription or its first part of speech.
bool starts_with_homonym(std::string_view rest) {
    const size_t end = rest.find(' ');
    if (end == std::string_view::npos || end == 0 ||
        rest.substr(0, end).find_first_not_of("IVX") != std::string_view::npos)
        return false;
    const std::string_view next = rest.substr(end + 1);
    return next.starts_with('[') || starts_with_number(next);
}

} // namespace

std::string entry_text(const Entry& entry) {
    std::string lines = entry.headword + "\n";
    const std::string_view text = entry.translation;
    size_t line_start = 0;
    for (size_t at = 1; at < text.size(); ++at) {
        if (text[at - 1] != ' ') continue;
        const std::string_view rest = text.substr(at);
        if (!starts_with_number(rest) && !starts_with_homonym(rest)) continue;
        if (at - 1 > line_start)
            lines += std::string(text.substr(line_start, at - 1 - line_start)) + "\n";
        line_start = at;
    }
    lines += std::string(text.substr(line_start)) + "\n";
    return dictionary::console::to_utf8(reinterpret_cast<const uint8_t*>(lines.data()),
                                        lines.size());
}

} // namespace lookup
