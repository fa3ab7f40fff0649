#include "dictionary/base_forms.h"

namespace dictionary {

namespace {

// The rules in order, each "suffix>ending|" (a word ending in the suffix gives its stem and the
// ending) or "suffix=|" (a stem ending in a doubled consonant, which drops one of the two). One
// string that a short loop reads: the table is part of ZANT in memory.
constexpr char kRules[] = "'s>|s>|es>|ies>y|ves>f|ves>fe|d>|ied>y|ed>|ed=|ying>ie|ing>e|ing>|ing=|"
                          "r>|er=|er>|ier>y|st>|est=|est>|iest>y|";

constexpr size_t kShortestForm = 2;

constexpr uint8_t lower(uint8_t c) {
    return c >= 'A' && c <= 'Z' ? uint8_t(c | 0x20) : c;
}

constexpr bool is_consonant(uint8_t c) {
    return c >= 'a' && c <= 'z' && c != 'a' && c != 'e' && c != 'i' && c != 'o' && c != 'u';
}

// The stem's length for the rule whose suffix is rule[0, suffix), or 0 when it does not apply.
size_t stem_of(const uint8_t* word, size_t length, const char* rule, size_t suffix) {
    if (suffix >= length) return 0;
    size_t stem = length - suffix;
    for (size_t i = 0; i < suffix; ++i)
        if (lower(word[stem + i]) != uint8_t(rule[i])) return 0;
    // "John's" is John, never "John'".
    if (word[stem - 1] == '\'') return 0;
    if (rule[suffix] != '=') return stem;
    uint8_t last = lower(word[stem - 1]);
    if (stem < 2 || last != lower(word[stem - 2]) || !is_consonant(last)) return 0;
    return stem - 1;
}

} // namespace

size_t base_form(const uint8_t* word, size_t length, size_t index, uint8_t* out, size_t capacity) {
    for (const char* rule = kRules; *rule != 0;) {
        size_t suffix = 0;
        while (rule[suffix] != '>' && rule[suffix] != '=')
            ++suffix;
        const char* ending = rule + suffix + 1;
        size_t added = 0;
        while (ending[added] != '|')
            ++added;
        size_t stem = stem_of(word, length, rule, suffix);
        rule = ending + added + 1;
        if (stem == 0 || stem + added < kShortestForm || index-- > 0) continue;
        if (stem + added > capacity) return 0;
        // Put-back letters take the case of the word's last letter.
        uint8_t upper = word[length - 1] >= 'A' && word[length - 1] <= 'Z' ? 0x20 : 0;
        for (size_t i = 0; i < stem; ++i)
            out[i] = word[i];
        for (size_t i = 0; i < added; ++i)
            out[stem + i] = uint8_t(ending[i] - upper);
        return stem + added;
    }
    return 0;
}

} // namespace dictionary
