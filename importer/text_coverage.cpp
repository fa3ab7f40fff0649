/*
 * Measures what an import keeps by two separate counts over the raw entries and the finished
 * records. The letter count compares totals without matching any text, while the sense count looks
 * for each converted sense line in the joined translations of one word. Both read the source
 * through definition_lines, so a line that only repeats the headword weighs in neither.
 */
#include "importer/text_coverage.h"

#include "importer/record_split.h"

#include "importer/dictionary_conventions.h"
#include "importer/entry_conversion.h"

#include <string_view>

namespace importer {

namespace {

bool is_letter_or_digit(char32_t c) {
    return (c >= U'0' && c <= U'9') || (c >= U'A' && c <= U'Z') || (c >= U'a' && c <= U'z') ||
           (c >= 0x00C0 && c <= 0x024F && c != 0x00D7 && c != 0x00F7) ||
           (c >= 0x0400 && c <= 0x045F);
}

// CP866 holds its Cyrillic letters in two runs, with the box-drawing characters from 0xB0 to 0xDF
// between them.
bool is_cp866_letter_or_digit(unsigned char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
           (c >= 0x80 && c <= 0xAF) || (c >= 0xE0 && c <= 0xF7);
}

// Counts the characters of one line for which `counts` holds, outside [...] and /.../.
template <typename Char, typename Counts>
std::size_t count_outside_transcriptions(std::basic_string_view<Char> line, Counts counts) {
    std::size_t count = 0;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const Char close = line[i] == Char('[') ? Char(']') : line[i] == Char('/') ? Char('/') : 0;
        if (close != 0) {
            const std::size_t end = line.find(close, i + 1);
            // A pronunciation that opens the text may hold spaces; elsewhere a slash pair with
            // a space between is running text ("and/or ... a/b").
            const bool transcription = end != std::basic_string_view<Char>::npos &&
                                       (i == 0 || line.substr(i, end - i).find(Char(' ')) ==
                                                      std::basic_string_view<Char>::npos);
            // A bracket never closed hides the rest of its line: "cat [kat" counts 3. A slash pair
            // that fails the test falls through and its second slash is tried as an opening one,
            // so "and/or b/c" counts all 7 letters.
            if (transcription || close == Char(']')) {
                if (end == std::basic_string_view<Char>::npos) break;
                // The loop's own step then passes the closing mark, so a closing slash does not
                // open another pair.
                i = end;
                continue;
            }
        }
        if (counts(line[i])) ++count;
    }
    return count;
}

std::size_t source_letters(std::u32string_view text) {
    return count_outside_transcriptions(text, [](char32_t c) { return is_letter_or_digit(c); });
}

std::size_t kept_letters(std::string_view text) {
    return count_outside_transcriptions(
        text, [](char c) { return is_cp866_letter_or_digit(static_cast<unsigned char>(c)); });
}

// Makes spellings comparable apart from punctuation and ASCII case: "Well-known" becomes
// "wellknown". Accented and Cyrillic capitals keep their case.
std::u32string folded_letters(std::u32string_view text) {
    std::u32string letters;
    for (const char32_t c : text) {
        if (c >= U'A' && c <= U'Z')
            letters.push_back(c + 0x20);
        else if (is_letter_or_digit(c))
            letters.push_back(c);
    }
    return letters;
}

// The definition's lines, without a first line that only repeats the headword.
std::vector<std::u32string_view> definition_lines(const RawEntry& entry) {
    std::vector<std::u32string_view> lines;
    const std::u32string_view text = entry.definition;
    // An empty definition still gives one empty line. The views point into entry.definition, so
    // the entry must outlive them.
    for (std::size_t start = 0; start <= text.size();) {
        std::size_t end = text.find(U'\n', start);
        if (end == std::u32string_view::npos) end = text.size();
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    // Only the first line with letters or digits is judged. "house /haus/" is cut before the slash
    // and so matches the headword "House".
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (folded_letters(lines[i]).empty()) continue;
        const std::u32string_view before_pronunciation = lines[i].substr(0, lines[i].find(U" /"));
        if (folded_letters(before_pronunciation) == folded_letters(entry.headword)) {
            lines.erase(lines.begin() + std::ptrdiff_t(i));
        }
        break;
    }
    return lines;
}

// The translations of `word`'s records joined by spaces, as the split took them apart.
std::string records_text(const std::string& word, const std::vector<SourceEntry>& records) {
    std::string text;
    for (const SourceEntry& record : records) {
        // Parts are joined in the order of `records`, so a sense that runs across a cut can be
        // found only if they stand in sequence.
        if (is_record_of(record.headword, word)) {
            text += (text.empty() ? "" : " ") + record.translation;
        }
    }
    return text;
}

} // namespace

Share text_share(const std::vector<RawEntry>& source, const std::vector<SourceEntry>& records) {
    Share share;
    for (const RawEntry& entry : source) {
        if (entry.information) continue;
        for (const std::u32string_view line : definition_lines(entry))
            share.source += source_letters(line);
    }
    // The context that split_translation puts before a later part, such as "[III v.]", falls under
    // the bracket rule and does not raise the count.
    for (const SourceEntry& record : records)
        share.kept += kept_letters(record.translation);
    return share;
}

Share senses_of(const std::string& word, const std::vector<RawEntry>& source,
                const std::vector<SourceEntry>& records) {
    Share share;
    const std::string text = records_text(word, records);
    for (const RawEntry& entry : source) {
        if (to_cp866_line(plain_conventions(entry.headword)) != word) continue;
        for (const std::u32string_view line : definition_lines(entry)) {
            if (division_of(line) != Division::sense) continue;
            ++share.source;
            // One occurrence in the records answers for the same sense in several entries of the
            // word.
            if (text.find(to_cp866_line(plain_conventions(line))) != std::string::npos)
                ++share.kept;
        }
    }
    return share;
}

} // namespace importer
