#include "dictionary/base_forms.h"

namespace dictionary {

namespace {

// One rule: a word ending in `suffix` gives its stem followed by `ending`; with `doubled`, only
// a stem ending in a doubled consonant, and the stem loses one of the two.
struct Rule {
    const char* suffix;
    const char* ending;
    bool doubled;
};

constexpr Rule kRules[] = {
    {"'s", "", false},   {"s", "", false},     {"es", "", false},     {"ies", "y", false},
    {"ves", "f", false}, {"ves", "fe", false}, {"d", "", false},      {"ied", "y", false},
    {"ed", "", false},   {"ed", "", true},     {"ying", "ie", false}, {"ing", "e", false},
    {"ing", "", false},  {"ing", "", true},    {"r", "", false},      {"er", "", true},
    {"er", "", false},   {"ier", "y", false},  {"st", "", false},     {"est", "", true},
    {"est", "", false},  {"iest", "y", false},
};

constexpr size_t kShortestForm = 2;

constexpr uint8_t lower(uint8_t c) {
    return c >= 'A' && c <= 'Z' ? uint8_t(c + ('a' - 'A')) : c;
}

constexpr bool is_upper(uint8_t c) {
    return c >= 'A' && c <= 'Z';
}

constexpr bool is_consonant(uint8_t c) {
    c = lower(c);
    return c >= 'a' && c <= 'z' && c != 'a' && c != 'e' && c != 'i' && c != 'o' && c != 'u';
}

size_t text_length(const char* text) {
    size_t n = 0;
    while (text[n] != 0)
        ++n;
    return n;
}

bool ends_with(const uint8_t* word, size_t length, const char* suffix, size_t suffix_length) {
    if (suffix_length >= length) return false;
    for (size_t i = 0; i < suffix_length; ++i)
        if (lower(word[length - suffix_length + i]) != uint8_t(suffix[i])) return false;
    return true;
}

// The stem's length for the rule, or 0 when the rule does not apply.
size_t stem_of(const uint8_t* word, size_t length, const Rule& rule) {
    size_t suffix_length = text_length(rule.suffix);
    if (!ends_with(word, length, rule.suffix, suffix_length)) return 0;
    size_t stem = length - suffix_length;
    // "John's" is John, never "John'".
    if (word[stem - 1] == '\'') return 0;
    if (!rule.doubled) return stem;
    if (stem < 2 || lower(word[stem - 1]) != lower(word[stem - 2]) || !is_consonant(word[stem - 1]))
        return 0;
    return stem - 1;
}

} // namespace

size_t base_form(const uint8_t* word, size_t length, size_t index, uint8_t* out, size_t capacity) {
    for (const Rule& rule : kRules) {
        size_t stem = stem_of(word, length, rule);
        size_t ending = text_length(rule.ending);
        if (stem == 0 || stem + ending < kShortestForm) continue;
        if (index-- > 0) continue;
        if (stem + ending > capacity) return 0;
        bool upper = is_upper(word[length - 1]);
        for (size_t i = 0; i < stem; ++i)
            out[i] = word[i];
        for (size_t i = 0; i < ending; ++i) {
            uint8_t c = uint8_t(rule.ending[i]);
            out[stem + i] = upper ? uint8_t(c - ('a' - 'A')) : c;
        }
        return stem + ending;
    }
    return 0;
}

} // namespace dictionary
