#include "importer/record_split.h"

#include <algorithm>

namespace importer {

namespace {

// The end of the next record from `start` (the record is text[start, end)): see split_translation.
std::size_t record_end(const Translation& translation, std::size_t start, std::size_t limit) {
    const std::string& text = translation.text;
    const std::size_t last = start + limit; // the latest end that fits
    if (text.size() <= last) return text.size();
    std::size_t best_end = 0;
    Division best = Division::none;
    for (const DivisionStart& at : translation.divisions) {
        const std::size_t end = at.offset - 1; // the space before the division
        if (end <= start + limit / 3 || end > last) continue;
        if (at.division >= best) {
            best = at.division;
            best_end = end;
        }
    }
    if (best != Division::none) return best_end;
    // Mueller and FreeDict part the phrases of a sense by "; ".
    const std::size_t phrase = text.rfind("; ", last - 1);
    if (phrase != std::string::npos && phrase + 1 > start + limit / 3) return phrase + 1;
    const std::size_t space = text.rfind(' ', last);
    if (space != std::string::npos && space > start) return space;
    return last;
}

// The word at `offset` of the text.
std::string word_at(const std::string& text, std::size_t offset) {
    return text.substr(offset, text.find(' ', offset) - offset);
}

// What a part of speech is called at `offset`: its abbreviation after the number ("v." of
// "2. v."), else the number itself.
std::string part_of_speech_at(const std::string& text, std::size_t offset) {
    const std::string number = word_at(text, offset);
    const std::size_t next = offset + number.size() + 1;
    if (next >= text.size()) return number;
    const std::string name = word_at(text, next);
    const bool abbreviation = name.size() > 1 && name.back() == '.' &&
                              name.find_first_of("0123456789") == std::string::npos;
    return abbreviation ? name : number;
}

// "[III v.] " for a record that begins at `start` inside homonym III and inside its verb part,
// "[III] " inside the homonym only, "[v.] " inside a part of speech only; empty at the start of
// either or outside both.
std::string context_of(const Translation& translation, std::size_t start) {
    std::size_t homonym = 0, part = 0;
    bool in_homonym = false, in_part = false;
    for (const DivisionStart& at : translation.divisions) {
        if (at.offset > start) break;
        if (at.division == Division::homonym) {
            homonym = at.offset;
            in_homonym = true;
            in_part = false;
        } else if (at.division == Division::part_of_speech) {
            part = at.offset;
            in_part = true;
        }
    }
    std::string label;
    if (in_homonym && homonym < start) label = word_at(translation.text, homonym);
    if (in_part && part < start)
        label += (label.empty() ? "" : " ") + part_of_speech_at(translation.text, part);
    return label.empty() ? label : "[" + label + "] ";
}

} // namespace

std::vector<std::string> split_translation(const Translation& translation, std::size_t limit) {
    std::vector<std::string> records;
    const std::string& text = translation.text;
    std::size_t start = 0;
    while (start < text.size()) {
        std::string context = start == 0 ? "" : context_of(translation, start);
        if (context.size() > limit / 3) context.clear();
        const std::size_t end = record_end(translation, start, limit - context.size());
        records.push_back(context + text.substr(start, end - start));
        start = end;
        while (start < text.size() && text[start] == ' ')
            ++start;
    }
    return records;
}

std::string continuation_headword(const std::string& headword, std::size_t part,
                                  std::size_t parts) {
    const std::string number = std::to_string(part);
    const std::string count = std::to_string(parts);
    std::string continuation =
        headword + "  " + std::string(count.size() - std::min(count.size(), number.size()), ' ') +
        number + "/" + count;
    if (continuation.size() > kHeadwordLimit) return "";
    return continuation;
}

bool is_continuation(const std::string& headword) {
    return headword.find("  ") != std::string::npos;
}

bool is_record_of(const std::string& headword, const std::string& word) {
    return headword == word || headword.rfind(word + "  ", 0) == 0;
}

} // namespace importer
