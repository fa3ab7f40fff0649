#include "importer/entry_conversion.h"

#include "importer/cp866_transliteration.h"

#include <utility>

namespace importer {

namespace {

bool is_line_break(char32_t c) {
    return c == U'\n' || c == U'\r' || c == 0x0B || c == 0x0C || c == 0x85 || c == 0x2028 ||
           c == 0x2029;
}

void trim_trailing_spaces(std::string& text) {
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
}

// The first line that holds any text, and everything after it.
struct FirstLine {
    std::string text; // in CP866, on one line
    std::u32string_view rest;
};

FirstLine first_line_of(std::u32string_view definition) {
    size_t start = 0;
    while (start < definition.size()) {
        size_t end = start;
        while (end < definition.size() && !is_line_break(definition[end]))
            ++end;
        std::string line = to_cp866_line(definition.substr(start, end - start));
        const size_t next = end < definition.size() ? end + 1 : end;
        if (!line.empty()) return {std::move(line), definition.substr(next)};
        start = next;
    }
    return {"", definition.substr(definition.size())};
}

// The line without a pronunciation at its end ("house /haus/" or "house [haus]").
std::string without_pronunciation(const std::string& line) {
    for (const auto& [open, close] : {std::pair{" /", '/'}, std::pair{" [", ']'}}) {
        const size_t at = line.find(open);
        if (at != std::string::npos && at > 0 && line.back() == close && line.size() > at + 2) {
            return line.substr(0, at);
        }
    }
    return line;
}

// CP866 letters and digits folded to lower case; other characters give 0.
char folded_letter(unsigned char c) {
    if (c >= 'A' && c <= 'Z') return char(c + 0x20);
    if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) return char(c);
    if (c >= 0x80 && c <= 0x8F) return char(c + 0x20); // А-П to а-п
    if (c >= 0x90 && c <= 0x9F) return char(c + 0x50); // Р-Я to р-я
    if ((c >= 0xA0 && c <= 0xAF) || (c >= 0xE0 && c <= 0xEF)) return char(c);
    if (c >= 0xF0 && c <= 0xF7) return char(c | 0x01); // Ё Є Ї Ў to ё є ї ў
    return 0;
}

// The letters, digits and single spaces of a text, in lower case: the form in which dictd's
// index keeps a headword.
std::string search_form(const std::string& text) {
    std::string form;
    for (const char c : text) {
        if (const char letter = folded_letter(static_cast<unsigned char>(c)); letter != 0) {
            form.push_back(letter);
        } else if (c == ' ' && !form.empty() && form.back() != ' ') {
            form.push_back(' ');
        }
    }
    trim_trailing_spaces(form);
    return form;
}

bool repeats_word(const std::string& line, const std::string& word) {
    if (word.empty()) return false;
    const std::string spoken = without_pronunciation(line);
    if (line == word || spoken == word) return true;
    const std::string key = search_form(word);
    return !key.empty() && search_form(spoken) == key;
}

bool cut_to(std::string& text, size_t limit) {
    if (text.size() <= limit) return false;
    text.resize(limit);
    trim_trailing_spaces(text);
    return true;
}

} // namespace

std::string to_cp866_line(std::u32string_view text) {
    std::string line;
    line.reserve(text.size());
    for (const char32_t c : text) {
        const size_t before = line.size();
        append_cp866(c, line);
        const bool added_space = line.size() == before + 1 && line.back() == ' ';
        if (added_space && (before == 0 || line[before - 1] == ' ')) line.pop_back();
    }
    trim_trailing_spaces(line);
    return line;
}

ConvertedEntry convert_entry(const RawEntry& raw) {
    ConvertedEntry converted;
    std::string headword = to_cp866_line(raw.headword);
    FirstLine first = first_line_of(raw.definition);
    if (repeats_word(first.text, headword) ||
        repeats_word(first.text, to_cp866_line(raw.defined_word))) {
        if (raw.headword_is_search_key) headword = without_pronunciation(first.text);
        converted.entry.translation = to_cp866_line(first.rest);
    } else {
        converted.entry.translation = to_cp866_line(raw.definition);
    }
    converted.entry.headword = std::move(headword);
    const bool headword_cut = cut_to(converted.entry.headword, kHeadwordLimit);
    const bool translation_cut = cut_to(converted.entry.translation, kTranslationLimit);
    converted.cut = headword_cut || translation_cut;
    converted.empty = converted.entry.headword.empty() || converted.entry.translation.empty();
    return converted;
}

} // namespace importer
