#include "importer/phonetic_ascii.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <string>

namespace importer {

namespace {

struct Spelling {
    char32_t code;
    const char* ascii;
};

// Sorted by code point. The spellings are X-SAMPA's, where a backslash or a backquote belongs to
// the letter ("ɹ" is r\, "ʈ" t`). One is ours: "ɘ" is "O", because the Mueller dictionary, whose
// letters lack "ɔ", writes "ɘ" for it (law [lɘ:], dog [dɘg]), and no English dictionary writes
// the IPA's own "ɘ".
constexpr Spelling kSpellings[] = {
    {0x00E6, "{"},     {0x00E7, "C"},     {0x00F0, "D"},   {0x00F8, "2"},    {0x0127, "X\\"},
    {0x014B, "N"},     {0x0153, "9"},     {0x0250, "6"},   {0x0251, "A"},    {0x0252, "Q"},
    {0x0253, "b_<"},   {0x0254, "O"},     {0x0255, "s\\"}, {0x0256, "d`"},   {0x0257, "d_<"},
    {0x0258, "O"},     {0x0259, "@"},     {0x025A, "@`"},  {0x025B, "E"},    {0x025C, "3"},
    {0x025D, "3`"},    {0x025E, "3\\"},   {0x025F, "J\\"}, {0x0260, "g_<"},  {0x0261, "g"},
    {0x0262, "G\\"},   {0x0263, "G"},     {0x0264, "7"},   {0x0265, "H"},    {0x0266, "h\\"},
    {0x0267, "x\\"},   {0x0268, "1"},     {0x026A, "I"},   {0x026B, "5"},    {0x026C, "K"},
    {0x026D, "l`"},    {0x026E, "K\\"},   {0x026F, "M"},   {0x0270, "M\\"},  {0x0271, "F"},
    {0x0272, "J"},     {0x0273, "n`"},    {0x0274, "N\\"}, {0x0275, "8"},    {0x0276, "&"},
    {0x0278, "p\\"},   {0x0279, "r\\"},   {0x027A, "l\\"}, {0x027B, "r\\`"}, {0x027D, "r`"},
    {0x027E, "4"},     {0x0280, "R\\"},   {0x0281, "R"},   {0x0282, "s`"},   {0x0283, "S"},
    {0x0284, "J\\_<"}, {0x0288, "t`"},    {0x0289, "}"},   {0x028A, "U"},    {0x028B, "v\\"},
    {0x028C, "V"},     {0x028D, "W"},     {0x028E, "L"},   {0x028F, "Y"},    {0x0290, "z`"},
    {0x0291, "z\\"},   {0x0292, "Z"},     {0x0294, "?"},   {0x0295, "?\\"},  {0x0298, "O\\"},
    {0x0299, "B\\"},   {0x029B, "G\\_<"}, {0x029C, "H\\"}, {0x029D, "j\\"},  {0x029F, "L\\"},
    {0x02A1, ">\\"},   {0x02A2, "<\\"},   {0x02B0, "_h"},  {0x02B2, "_j"},   {0x02B7, "_w"},
    {0x02C8, "\""},    {0x02CC, "%"},     {0x02D0, ":"},   {0x02D1, ":\\"},  {0x03B2, "B"},
    {0x03B8, "T"},     {0x03C7, "X"},     {0x1D7B, "I\\"}, {0x1D7F, "U\\"},  {0x2197, "\""},
    {0x2198, "%"}};

static_assert(std::is_sorted(std::begin(kSpellings), std::end(kSpellings),
                             [](const Spelling& a, const Spelling& b) { return a.code < b.code; }));

// The learners' own spellings, sorted by code point; Mueller's "ɘ" is its "ɔ", its arrows stress.
constexpr Spelling kLearners[] = {
    {0x00E6, "ae"}, {0x00F0, "dh"},  {0x014B, "ng"}, {0x0251, "a"},  {0x0252, "o"}, {0x0254, "o"},
    {0x0258, "o"},  {0x0259, "@"},   {0x025A, "@"},  {0x025B, "e"},  {0x025C, "@"}, {0x025D, "@"},
    {0x0261, "g"},  {0x026A, "i"},   {0x0279, "r"},  {0x0283, "sh"}, {0x028A, "u"}, {0x028C, "^"},
    {0x0292, "zh"}, {0x02A4, "dzh"}, {0x02A7, "ch"}, {0x02C8, "'"},  {0x02CC, ","}, {0x02D0, ":"},
    {0x03B8, "th"}, {0x2197, "'"},   {0x2198, ","}};

static_assert(std::is_sorted(std::begin(kLearners), std::end(kLearners),
                             [](const Spelling& a, const Spelling& b) { return a.code < b.code; }));

// The entry of `c` in a table, or nullptr.
template <std::size_t N> const Spelling* entry_in(const Spelling (&table)[N], char32_t c) {
    const auto found = std::lower_bound(std::begin(table), std::end(table), c,
                                        [](const Spelling& s, char32_t v) { return s.code < v; });
    return found == std::end(table) || found->code != c ? nullptr : found;
}

// The X-SAMPA spellings in lower case, for the letters that the learners' table does not name.
std::array<std::string, std::size(kSpellings)> lower_case_spellings() {
    std::array<std::string, std::size(kSpellings)> lower;
    for (std::size_t i = 0; i < lower.size(); ++i) {
        lower[i] = kSpellings[i].ascii;
        for (char& ch : lower[i])
            if (ch >= 'A' && ch <= 'Z') ch = char(ch - 'A' + 'a');
    }
    return lower;
}

} // namespace

const char* learners_ascii(char32_t c) {
    if (const Spelling* own = entry_in(kLearners, c)) return own->ascii;
    const Spelling* x_sampa = entry_in(kSpellings, c);
    if (x_sampa == nullptr) return nullptr;
    static const auto lower = lower_case_spellings();
    return lower[std::size_t(x_sampa - std::begin(kSpellings))].c_str();
}

const char* phonetic_ascii(char32_t c) {
    const Spelling* found = entry_in(kSpellings, c);
    return found == nullptr ? nullptr : found->ascii;
}

} // namespace importer
