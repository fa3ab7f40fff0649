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
        if (end <= start + limit / 2 || end > last) continue;
        if (at.division >= best) {
            best = at.division;
            best_end = end;
        }
    }
    if (best != Division::none) return best_end;
    // Mueller and FreeDict part the phrases of a sense by "; ".
    const std::size_t phrase = text.rfind("; ", last - 1);
    if (phrase != std::string::npos && phrase + 1 > start + limit / 2) return phrase + 1;
    const std::size_t space = text.rfind(' ', last);
    if (space != std::string::npos && space > start) return space;
    return last;
}

} // namespace

std::vector<std::string> split_translation(const Translation& translation, std::size_t limit) {
    std::vector<std::string> records;
    const std::string& text = translation.text;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = record_end(translation, start, limit);
        records.push_back(text.substr(start, end - start));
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
