#include "importer/cp866_transliteration.h"

#include "dictionary/cp866.h"
#include "importer/phonetic_ascii.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <utility>

namespace importer {

namespace {

// Plain forms of the Latin letters U+00C0 to U+017F: the letter without its accent, or the usual
// spelling of a ligature or special letter. Empty where there is no plain form.
constexpr std::array<const char*, 0x180 - 0xC0> kLatinPlain = {
    // U+00C0
    "A", "A", "A", "A", "A", "A", "AE", "C", "E", "E", "E", "E", "I", "I", "I", "I",
    // U+00D0 (U+00D7 is the multiplication sign)
    "D", "N", "O", "O", "O", "O", "O", "x", "O", "U", "U", "U", "U", "Y", "TH", "ss",
    // U+00E0
    "a", "a", "a", "a", "a", "a", "ae", "c", "e", "e", "e", "e", "i", "i", "i", "i",
    // U+00F0 (U+00F7 is the division sign)
    "d", "n", "o", "o", "o", "o", "o", ":", "o", "u", "u", "u", "u", "y", "th", "y",
    // U+0100
    "A", "a", "A", "a", "A", "a", "C", "c", "C", "c", "C", "c", "C", "c", "D", "d",
    // U+0110
    "D", "d", "E", "e", "E", "e", "E", "e", "E", "e", "E", "e", "G", "g", "G", "g",
    // U+0120
    "G", "g", "G", "g", "H", "h", "H", "h", "I", "i", "I", "i", "I", "i", "I", "i",
    // U+0130
    "I", "i", "IJ", "ij", "J", "j", "K", "k", "k", "L", "l", "L", "l", "L", "l", "L",
    // U+0140
    "l", "L", "l", "N", "n", "N", "n", "N", "n", "n", "N", "n", "O", "o", "O", "o",
    // U+0150
    "O", "o", "OE", "oe", "R", "r", "R", "r", "R", "r", "S", "s", "S", "s", "S", "s",
    // U+0160
    "S", "s", "T", "t", "T", "t", "T", "t", "U", "u", "U", "u", "U", "u", "U", "u",
    // U+0170
    "U", "u", "U", "u", "W", "w", "Y", "y", "Y", "Z", "z", "Z", "z", "Z", "z", "s"};

struct PlainForm {
    char32_t code;
    const char* text; // CP866 bytes
};

// Plain forms of other characters that dictionaries use, sorted by code point: fractions,
// powers and signs spelt out ("½" 1/2, "²" ^2, "±" +-), "µ" as Russian "мк" and "§" as "пар.".
constexpr PlainForm kPlainForms[] = {{0x00A1, "!"},    {0x00A7, "\xAF\xA0\xE0."},
                                     {0x00A9, "(c)"},  {0x00AB, "\""},
                                     {0x00AE, "(R)"},  {0x00B1, "+-"},
                                     {0x00B2, "^2"},   {0x00B3, "^3"},
                                     {0x00B4, "'"},    {0x00B5, "\xAC\xAA"},
                                     {0x00B9, "^1"},   {0x00BB, "\""},
                                     {0x00BC, "1/4"},  {0x00BD, "1/2"},
                                     {0x00BE, "3/4"},  {0x00BF, "?"},
                                     {0x0192, "f"},    {0x0218, "S"},
                                     {0x0219, "s"},    {0x021A, "T"},
                                     {0x021B, "t"},    {0x02B9, "'"},
                                     {0x02BA, "\""},   {0x02BC, "'"},
                                     {0x02C6, "^"},    {0x02DC, "~"},
                                     {0x0406, "I"},    {0x0408, "J"},
                                     {0x0456, "i"},    {0x0458, "j"},
                                     {0x0490, "\x83"}, {0x0491, "\xA3"},
                                     {0x2010, "-"},    {0x2011, "-"},
                                     {0x2012, "-"},    {0x2013, "-"},
                                     {0x2014, "-"},    {0x2015, "-"},
                                     {0x2018, "'"},    {0x2019, "'"},
                                     {0x201A, "'"},    {0x201B, "'"},
                                     {0x201C, "\""},   {0x201D, "\""},
                                     {0x201E, "\""},   {0x201F, "\""},
                                     {0x2022, "\xF9"}, {0x2026, "..."},
                                     {0x2032, "'"},    {0x2033, "\""},
                                     {0x2039, "<"},    {0x203A, ">"},
                                     {0x2044, "/"},    {0x20AC, "EUR"},
                                     {0x2122, "(TM)"}, {0x2190, "<-"},
                                     {0x2192, "->"},   {0x2212, "-"},
                                     {0x2215, "/"},    {0x2248, "~"},
                                     {0x2264, "<="},   {0x2265, ">="}};

static_assert(std::is_sorted(std::begin(kPlainForms), std::end(kPlainForms),
                             [](const PlainForm& a, const PlainForm& b) {
                                 return a.code < b.code;
                             }));

// The Greek letters by name, from alpha (U+03B1) to omega (U+03C9), the final sigma among them;
// the capitals (U+0391 to U+03A9) by the same names capitalised.
constexpr std::array<const char*, 25> kGreekSmall = {
    "alpha", "beta",   "gamma",   "delta", "epsilon", "zeta",    "eta",  "theta", "iota",
    "kappa", "lambda", "mu",      "nu",    "xi",      "omicron", "pi",   "rho",   "sigma",
    "sigma", "tau",    "upsilon", "phi",   "chi",     "psi",     "omega"};
constexpr std::array<const char*, 25> kGreekCapital = {
    "Alpha", "Beta",   "Gamma",   "Delta", "Epsilon", "Zeta",    "Eta",  "Theta", "Iota",
    "Kappa", "Lambda", "Mu",      "Nu",    "Xi",      "Omicron", "Pi",   "Rho",   "",
    "Sigma", "Tau",    "Upsilon", "Phi",   "Chi",     "Psi",     "Omega"};

bool is_white_space(char32_t c) {
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F ||
           c == 0x205F || c == 0x3000;
}

bool is_combining_mark(char32_t c) {
    return (c >= 0x0300 && c <= 0x036F) || (c >= 0x1AB0 && c <= 0x1AFF) ||
           (c >= 0x1DC0 && c <= 0x1DFF) || (c >= 0x20D0 && c <= 0x20FF) ||
           (c >= 0xFE20 && c <= 0xFE2F);
}

// Controls and invisible format characters (joiners, marks of direction, the byte-order mark) are
// dropped by intent, not for want of a form.
bool is_format_character(char32_t c) {
    return (c >= 0x7F && c < 0xA0) || c == 0xAD || (c >= 0x200B && c <= 0x200F) ||
           (c >= 0x202A && c <= 0x202E) || (c >= 0x2060 && c <= 0x206F) || c == 0xFEFF;
}

// The code page's own byte for `c`, or 0 when CP866 lacks it. Only printable ASCII and the
// upper half count: the PC's glyphs for the control bytes (an arrow for Ctrl-Z, say) would put
// control bytes into a source text, where VocMake takes them for line and file ends.
unsigned char code_page_byte(char32_t c) {
    if (c >= 0x20 && c < 0x7F) return static_cast<unsigned char>(c);
    if (c >= 0x0410 && c <= 0x043F) return static_cast<unsigned char>(0x80 + (c - 0x0410));
    if (c >= 0x0440 && c <= 0x044F) return static_cast<unsigned char>(0xE0 + (c - 0x0440));
    uint8_t byte = 0;
    if (c < 0x80 || !dictionary::cp866::from_unicode(uint32_t(c), byte) || byte < 0x80) return 0;
    return byte;
}

const char* plain_form(char32_t c) {
    if (c >= 0xC0 && c < 0x180) return kLatinPlain[c - 0xC0];
    if (c >= 0x391 && c <= 0x3A9) return kGreekCapital[c - 0x391];
    if (c >= 0x3B1 && c <= 0x3C9) return kGreekSmall[c - 0x3B1];
    const auto found = std::lower_bound(std::begin(kPlainForms), std::end(kPlainForms), c,
                                        [](const PlainForm& f, char32_t v) { return f.code < v; });
    if (found == std::end(kPlainForms) || found->code != c) return "";
    return found->text;
}

} // namespace

void append_cp866(char32_t c, std::string& out, Context context, Transliteration& how) {
    if (is_white_space(c)) {
        out.push_back(' ');
        return;
    }
    if (is_combining_mark(c)) return;
    const bool learners = how.phonetic == PhoneticTable::learners;
    const char* phonetic = learners ? learners_ascii(c) : phonetic_ascii(c);
    if (context == Context::transcription && phonetic != nullptr) {
        if (learners && c == U'ʃ' && !out.empty() && out.back() == 't') {
            out.back() = kLearnersTsh[0];
            out += kLearnersTsh + 1;
        } else {
            out += phonetic;
        }
        return;
    }
    if (const unsigned char byte = code_page_byte(c); byte != 0) {
        out.push_back(static_cast<char>(byte));
        return;
    }
    const char* plain = plain_form(c);
    const char* form = *plain != 0 || phonetic == nullptr ? plain : phonetic;
    if (*form == 0 && c >= 0x20 && !is_format_character(c)) ++how.dropped;
    out += form;
}

void append_cp866(char32_t c, std::string& out, Context context) {
    Transliteration learners;
    append_cp866(c, out, context, learners);
}

} // namespace importer
