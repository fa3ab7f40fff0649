/*
 * Turns one raw dictionary entry into a headword and a one-line translation in CP866. The
 * definition's first line with text is split into word and pronunciation, and the word is compared
 * with the headword in converted form. On a match the pronunciation opens the translation and the
 * remaining lines follow; otherwise the whole definition is added. Lines pass through one loop
 * that joins them and records where divisions start. One Transliteration travels through the
 * calls, so its count of dropped characters accumulates over entries.
 */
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
    // Both are views into the caller's definition, which must outlive them.
    std::u32string_view text;
    std::u32string_view rest;
};

FirstLine first_line_of(std::u32string_view definition) {
    size_t start = 0;
    while (start < definition.size()) {
        size_t end = start;
        while (end < definition.size() && !is_line_break(definition[end]))
            ++end;
        const std::u32string_view line = definition.substr(start, end - start);
        // Steps over one break character, so "\r\n" leaves an empty line between, which is then
        // skipped like a blank one.
        const size_t next = end < definition.size() ? end + 1 : end;
        // A line counts as empty by its converted form, so one made only of characters that CP866
        // drops is passed over too.
        if (!to_cp866_line(line).empty()) return {line, definition.substr(next)};
        start = next;
    }
    return {definition.substr(definition.size()), definition.substr(definition.size())};
}

// A line split before the pronunciation at its end ("house /haus/" or "house [haus]").
struct Spoken {
    std::u32string_view word;
    std::u32string_view pronunciation; // empty when the line has none
};

Spoken split_pronunciation(std::u32string_view line) {
    while (!line.empty() && (line.back() == U' ' || line.back() == U'\t'))
        line.remove_suffix(1);
    for (const auto& [open, close] : {std::pair{U" /", U'/'}, std::pair{U" [", U']'}}) {
        const size_t at = line.find(open);
        // The size test keeps the opening mark from serving as the closing one: in "a /" the mark
        // is at 1 and 3 > 3 fails. A position of 0 is refused because no word would remain.
        if (at != std::u32string_view::npos && at > 0 && !line.empty() && line.back() == close &&
            line.size() > at + 2) {
            // Only the space is left out; the marks stay, so "house /haus/" gives "house" and
            // "/haus/".
            return {line.substr(0, at), line.substr(at + 1)};
        }
    }
    return {line, {}};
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
        // Punctuation vanishes without leaving a space: "Re-enter" becomes "reenter", and "Don't
        // go" becomes "dont go".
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
    if (line == word) return true;
    const std::string key = search_form(word);
    // Two different texts of punctuation alone both fold to an empty key, so an empty key must not
    // count as a match.
    return !key.empty() && search_form(line) == key;
}

bool ends_in_wrapped_hyphen(const std::string& text) {
    // A letter or digit must precede the hyphen, so a dash after a space does not pull the next
    // line up to it.
    return text.size() >= 2 && text.back() == '-' &&
           folded_letter(static_cast<unsigned char>(text[text.size() - 2])) != 0;
}

// Adds the lines of a definition to the translation, each made plain and on the same line.
void add_lines(std::u32string_view lines, Translation& translation, Transliteration& how) {
    std::string& text = translation.text;
    size_t start = 0;
    while (start < lines.size()) {
        size_t end = start;
        while (end < lines.size() && !is_line_break(lines[end]))
            ++end;
        const std::u32string_view line = lines.substr(start, end - start);
        start = end + 1;
        const std::string plain = to_cp866_line(plain_conventions(line), Context::text, how);
        if (plain.empty()) continue;
        // Taken from the raw line, since plain_conventions has already removed the underscore that
        // marks a homonym such as "_I".
        const Division division = division_of(line);
        // "кино-" and "2. v." are a prefix and the next part of speech, not one wrapped word.
        const bool joined = ends_in_wrapped_hyphen(text) && folded_letter(plain[0]) != 0 &&
                            division == Division::none;
        if (!text.empty() && !joined) text.push_back(' ');
        if (!joined && division != Division::none) {
            // Recorded after the space and before the line's text: with "/haus/" already there,
            // "1. n." starts at offset 7.
            translation.divisions.push_back({text.size(), division});
        }
        text += plain;
    }
}

bool cut_to(std::string& text, size_t limit) {
    if (text.size() <= limit) return false;
    text.resize(limit);
    trim_trailing_spaces(text);
    return true;
}

} // namespace

std::string to_cp866_line(std::u32string_view text, Context context) {
    Transliteration learners;
    return to_cp866_line(text, context, learners);
}

std::string to_cp866_line(std::u32string_view text, Context context, Transliteration& how) {
    std::string line;
    line.reserve(text.size());
    Context here = context;
    for (const char32_t c : text) {
        // The context changes back before "]" is appended but changes over only after "[", so both
        // brackets are converted as text. An unclosed "[" lasts to the end of this call.
        if (context == Context::text && c == U']') here = Context::text;
        const size_t before = line.size();
        append_cp866(c, line, here, how);
        if (context == Context::text && c == U'[') here = Context::transcription;
        const bool added_space = line.size() == before + 1 && line.back() == ' ';
        // Removes a space at the start or after another space, which leaves one for each run.
        if (added_space && (before == 0 || line[before - 1] == ' ')) line.pop_back();
    }
    trim_trailing_spaces(line);
    return line;
}

ConvertedEntry convert_entry(const RawEntry& raw) {
    Transliteration learners;
    return convert_entry(raw, learners);
}

ConvertedEntry convert_entry(const RawEntry& raw, Transliteration& how) {
    ConvertedEntry converted;
    std::string headword = to_cp866_line(plain_conventions(raw.headword), Context::text, how);
    const FirstLine first = first_line_of(raw.definition);
    const Spoken spoken = split_pronunciation(first.text);
    // This conversion serves the comparison, and its characters are counted elsewhere, with the
    // headword or the whole definition; counting here would count them twice.
    Transliteration uncounted{how.phonetic};
    const std::string word =
        to_cp866_line(plain_conventions(spoken.word), Context::text, uncounted);
    if (repeats_word(word, headword) || repeats_word(word, to_cp866_line(raw.defined_word))) {
        // A search key "dont" thus regains the spelling "Don't" from the definition.
        if (raw.headword_is_search_key) headword = word;
        converted.translation.text =
            to_cp866_line(spoken.pronunciation, Context::transcription, how);
        add_lines(first.rest, converted.translation, how);
    } else {
        add_lines(raw.definition, converted.translation, how);
    }
    converted.headword = std::move(headword);
    converted.headword_cut = cut_to(converted.headword, kHeadwordLimit);
    // A definition that only repeats the headword, without a pronunciation, ends up empty here.
    // The translation is not shortened to kTranslationLimit at this point.
    converted.empty = converted.headword.empty() || converted.translation.text.empty();
    return converted;
}

} // namespace importer
