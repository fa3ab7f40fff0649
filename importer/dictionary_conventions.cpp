#include "importer/dictionary_conventions.h"

#include <algorithm>

namespace importer {

namespace {

bool is_digit(char32_t c) {
    return c >= U'0' && c <= U'9';
}

bool is_space(char32_t c) {
    return c == U' ' || c == U'\t';
}

bool is_cyrillic_small(char32_t c) {
    return c >= U'а' && c <= U'я';
}

bool is_letter_or_digit(char32_t c) {
    return is_digit(c) || (c >= U'A' && c <= U'Z') || (c >= U'a' && c <= U'z') ||
           (c >= 0x00C0 && c <= 0x024F) || (c >= 0x0400 && c <= 0x04FF);
}

std::u32string_view first_word(std::u32string_view line) {
    std::size_t start = 0;
    while (start < line.size() && is_space(line[start]))
        ++start;
    std::size_t end = start;
    while (end < line.size() && !is_space(line[end]))
        ++end;
    return line.substr(start, end - start);
}

bool is_latin_letter(char32_t c) {
    return (c >= U'A' && c <= U'Z') || (c >= U'a' && c <= U'z');
}

// The length of a homonym's mark ("_III") that begins the word, 0 when it begins with none. The
// numeral may run straight into what follows ("_III_n.", "_III[beIl]"), but not into a letter.
std::size_t homonym_mark_length(std::u32string_view word) {
    if (word.size() < 2 || word[0] != U'_') return 0;
    const std::size_t end = std::min(word.find_first_not_of(U"IVX", 1), word.size());
    if (end == 1 || (end < word.size() && is_latin_letter(word[end]))) return 0;
    return end;
}

// "12)" or "12." (and the rest of the word) with its digits and mark.
bool starts_with_number(std::u32string_view word, char32_t mark) {
    std::size_t digits = 0;
    while (digits < word.size() && is_digit(word[digits]))
        ++digits;
    return digits > 0 && digits < word.size() && word[digits] == mark;
}

// A sense number, at the start of the line or after a space, followed by text without a space.
bool lacks_space_after_sense_number(std::u32string_view line, std::size_t close) {
    std::size_t start = close;
    while (start > 0 && is_digit(line[start - 1]))
        --start;
    // In "10)колледж" `close` is 2 and `start` goes back to 0, so a space is missing. A bracket
    // without digits before it, at the line's end or in front of a space needs none.
    if (start == close || close + 1 >= line.size() || is_space(line[close + 1])) return false;
    // Digits in the middle of a word or after an opening bracket, as in "a2)b" or "(2)b", are no
    // sense number.
    return start == 0 || is_space(line[start - 1]);
}

} // namespace

Division division_of(std::u32string_view line) {
    const std::u32string_view word = first_word(line);
    if (homonym_mark_length(word) > 0) return Division::homonym;
    const std::size_t end = word.size();
    if (starts_with_number(word, U'.') && word.find(U'.') + 1 == end) {
        return Division::part_of_speech;
    }
    if (starts_with_number(word, U')')) return Division::sense;
    if (end >= 2 && is_cyrillic_small(word[0]) && word[1] == U')') return Division::subsense;
    return Division::none;
}

std::u32string plain_conventions(std::u32string_view text) {
    // A homonym's number is a word of its own: "_III_n." is "III n.", "_III[beIl]" "III [beIl]".
    std::u32string spaced(text);
    const std::u32string_view word = first_word(text);
    const std::size_t mark = homonym_mark_length(word);
    if (mark > 0 && mark < word.size())
        spaced.insert(std::size_t(word.data() - text.data()) + mark, 1, U' ');
    const std::u32string_view line = spaced;
    std::u32string plain;
    plain.reserve(line.size() + 1);
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char32_t c = line[i];
        const bool starts_word = i == 0 || !is_letter_or_digit(line[i - 1]);
        if (c == U'_' && starts_word && i + 1 < line.size() && is_letter_or_digit(line[i + 1])) {
            continue;
        }
        plain.push_back(c == U'{' ? U'(' : c == U'}' ? U')' : c);
        if (c == U')' && lacks_space_after_sense_number(line, i)) plain.push_back(U' ');
    }
    return plain;
}

} // namespace importer
