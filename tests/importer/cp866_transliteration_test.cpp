/*
 * Checks how single Unicode code points are turned into CP866 bytes appended to a string: kept
 * where the code page has them, respelled in plain characters where it does not, or dropped.
 * Tables of cases cover ordinary text, phonetic letters under each context and table, and whole
 * transcribed words. A Transliteration object passed along picks the phonetic table and gathers
 * the count of drops. Two sweeps close the set, one taking the code page's printable bytes there
 * and back with iconv as an independent decoder, one looking for control bytes in the output.
 */
#include "importer/cp866_transliteration.h"

#include <gtest/gtest.h>

#include <iconv.h>

namespace importer {
namespace {

// Uses the default context and starts from an empty string, so the result is what this one code
// point adds and nothing else.
std::string transliterated(char32_t c) {
    std::string out;
    append_cp866(c, out);
    return out;
}

// An empty cp866 means that the code point must add nothing; what is shown when the check fails.
struct Case {
    char32_t code_point;
    const char* cp866;
    const char* what;
};

TEST(Cp866Transliteration, KeepsWhatTheCodePageHoldsAndGivesPlainFormsOfTheRest) {
    // Small Cyrillic letters lie in two runs in CP866, A0h to AFh and E0h to EFh, so the step from
    // п to р jumps from AFh to E0h and both edges are tested. Tab and the line separators become a
    // space, which keeps words apart, while other control characters vanish.
    const Case cases[] = {
        {U'A', "A", "ASCII letter"},
        {U'~', "~", "ASCII punctuation"},
        {U'А', "\x80", "first capital Cyrillic letter"},
        {U'я', "\xEF", "last small Cyrillic letter"},
        {U'п', "\xAF", "end of the first small run"},
        {U'р', "\xE0", "start of the second small run"},
        {U'Ё', "\xF0", "capital yo"},
        {U'ё', "\xF1", "small yo"},
        {U'ў', "\xF7", "Belarusian short u"},
        {U'─', "\xC4", "box drawing"},
        {U'°', "\xF8", "degree sign"},
        {U'№', "\xFC", "numero sign"},
        {U'“', "\"", "typographic double quote"},
        {U'„', "\"", "low double quote"},
        {U'«', "\"", "guillemet"},
        {U'’', "'", "typographic apostrophe"},
        {U'—', "-", "em dash"},
        {U'–', "-", "en dash"},
        {U'‐', "-", "Unicode hyphen (FreeDict writes it in кто‐то)"},
        {U'…', "...", "ellipsis"},
        {U'é', "e", "accented Latin letter"},
        {U'Ç', "C", "cedilla"},
        {U'ł', "l", "Polish l"},
        {U'Æ', "AE", "ligature"},
        {U'ß', "ss", "sharp s"},
        {U'і', "i", "Ukrainian i"},
        {U'ґ', "\xA3", "Ukrainian ghe as г"},
        {U'→', "->", "arrow, whose PC glyph is the byte Ctrl-Z"},
        {0x00A0, " ", "no-break space"},
        {U'\t', " ", "tab"},
        {0x2028, " ", "line separator"},
        {0x0301, "", "combining acute: the stress mark"},
        {0x0300, "", "combining grave"},
        {0x00AD, "", "soft hyphen"},
        {0xFEFF, "", "byte order mark"},
        {U'中', "", "no CP866 form"},
        {U'ə', "@", "IPA schwa, which has no plain form: its X-SAMPA spelling"},
        {0x263A, "", "the PC's glyph for byte 0x01"},
        {0x0001, "", "control character"},
        {0x001A, "", "Ctrl-Z, which would end VocMake's text"},
        {0x007F, "", "delete"},
        {0x0085, " ", "next line"},
        {0x0090, "", "C1 control"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(transliterated(c.code_point), c.cp866) << c.what;
    }
}

// One code point with its three spellings, since the context and the table both change the result.
struct ContextCase {
    char32_t code_point;
    const char* in_text;
    const char* in_transcription; // for learners
    const char* by_x_sampa;       // in a transcription
};

TEST(Cp866Transliteration, APhoneticLetterIsSpelledByItsContextAndTheTable) {
    // For example θ is "theta" in running text, "th" for learners and "T" in X-SAMPA. Letters that
    // are not phonetic, such as я, come out alike in all three columns, and the arrow ↗ is spelled
    // as the stress mark ˈ is.
    const ContextCase cases[] = {
        {U'æ', "ae", "ae", "{"},    {U'ð', "d", "dh", "D"},         {U'ŋ', "n", "ng", "N"},
        {U'θ', "theta", "th", "T"}, {U'ʃ', "sh", "sh", "S"},        {U'ɪ', "i", "i", "I"},
        {U'ə', "@", "@", "@"},      {U'ɜ', "@", "@", "3"},          {U'ʌ', "^", "^", "V"},
        {U'ɒ', "o", "o", "Q"},      {U'ˈ', "'", "'", "\""},         {U'ˌ', ",", ",", "%"},
        {U'ː', ":", ":", ":"},      {U'↗', "'", "'", "\""},         {U'a', "a", "a", "a"},
        {U':', ":", ":", ":"},      {U'я', "\xEF", "\xEF", "\xEF"}, {0x0301, "", "", ""},
        {U' ', " ", " ", " "},      {U'ç', "c", "c", "C"},
    };
    for (const ContextCase& c : cases) {
        std::string text;
        append_cp866(c.code_point, text, Context::text);
        std::string transcription;
        append_cp866(c.code_point, transcription, Context::transcription);
        // The table is chosen through this object; the transcription call above passes none and so
        // gets the learners' spelling.
        Transliteration x_sampa{PhoneticTable::x_sampa};
        std::string by_x_sampa;
        append_cp866(c.code_point, by_x_sampa, Context::transcription, x_sampa);
        EXPECT_EQ(text, c.in_text) << "U+" << std::hex << unsigned(c.code_point);
        EXPECT_EQ(transcription, c.in_transcription) << "U+" << std::hex << unsigned(c.code_point);
        EXPECT_EQ(by_x_sampa, c.by_x_sampa) << "U+" << std::hex << unsigned(c.code_point);
    }
}

// The learners' table writes whole words as printed Russian dictionaries do; "tʃ" is "ch".
TEST(Cp866Transliteration, TranscriptionsForLearners) {
    const std::pair<std::u32string, const char*> cases[] = {
        {U"haʊs", "haus"},
        {U"ˈwɔːtə", "'wo:t@"},
        {U"əˈbaʊt", "@'baut"},
        {U"θɪŋk", "thingk"},
        {U"dʒʌdʒ", "dzh^dzh"},
        {U"tʃɜːtʃ", "ch@:ch"},
        {U"↗æbəˌtwɑː", "'aeb@,twa:"},
    };
    for (const auto& [ipa, learners] : cases) {
        std::string out;
        // All code points of a word go into the same string, because a spelling can depend on what
        // is already there: ʃ alone gives "sh", but after "t" the pair must read "ch", not "tsh".
        // In "dʒ" the letters simply follow each other as "dzh".
        for (const char32_t c : ipa)
            append_cp866(c, out, Context::transcription);
        EXPECT_EQ(out, learners);
    }
}

// What CP866 lacks is spelt out where a plain spelling exists; what has none is counted.
TEST(Cp866Transliteration, SignsAndGreekLettersAreSpeltOutAndDropsCounted) {
    const Case cases[] = {
        {U'½', "1/2", "half"},
        {U'¼', "1/4", "quarter"},
        {U'¾', "3/4", "three quarters"},
        {U'±', "+-", "plus-minus"},
        {U'×', "x", "times"},
        {U'²', "^2", "squared"},
        {U'³', "^3", "cubed"},
        {U'µ', "\xAC\xAA", "micro: мк"},
        {U'§', "\xAF\xA0\xE0.", "section: пар."},
        {U'α', "alpha", "Greek"},
        {U'π', "pi", "Greek"},
        {U'Ω', "Omega", "Greek capital"},
        {U'ς', "sigma", "final sigma"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(transliterated(c.code_point), c.cp866) << c.what;
    // One object serves all the calls below, so that dropped adds up over the whole string.
    Transliteration how;
    std::string out;
    // The three spaces survive, so the result ends in one: "1/2", "x" and "3", each followed by a
    // space. The last three code points add nothing, and only two of them count as dropped.
    for (const char32_t c : std::u32string(U"½ × 3 \u4E2D\u200D\U0001F600"))
        append_cp866(c, out, Context::text, how);
    EXPECT_EQ(out, "1/2 x 3 ");
    EXPECT_EQ(how.dropped, 2u) << "a Chinese letter and an emoji; the joiner by intent";
}

// Every printable byte of the code page, as glibc's iconv decodes it, comes back as itself.
TEST(Cp866Transliteration, EveryPrintableByteOfTheCodePageMapsBackToItself) {
    // Naming the byte order keeps iconv from writing a byte order mark first, so the four bytes it
    // stores are the code point itself on a little-endian host.
    iconv_t to_utf32 = iconv_open("UTF-32LE", "CP866");
    ASSERT_NE(to_utf32, iconv_t(-1));
    // Stops before FFh, the no-break space in CP866, which comes back as a plain space and not as
    // itself; 7Fh is delete and is dropped.
    for (int byte = 0x20; byte < 0xFF; ++byte) {
        if (byte == 0x7F) continue;
        char in = char(byte);
        char32_t code_point = 0;
        // iconv advances the pointers and lowers the counts it is given, so they are set afresh
        // for each byte.
        char* in_at = &in;
        size_t in_left = 1;
        char* out_at = reinterpret_cast<char*>(&code_point);
        size_t out_left = sizeof code_point;
        ASSERT_NE(iconv(to_utf32, &in_at, &in_left, &out_at, &out_left), size_t(-1)) << byte;
        EXPECT_EQ(transliterated(code_point), std::string(1, char(byte))) << "byte " << byte;
    }
    iconv_close(to_utf32);
}

// A source text must never get a control byte from the transliteration: VocMake takes CR for a
// line end and Ctrl-Z for the end of the text.
TEST(Cp866Transliteration, NeverProducesAControlByte) {
    for (char32_t c = 0; c < 0x10000; ++c) {
        for (const char byte : transliterated(c)) {
            // Where char is signed, bytes from 80h up are negative and would fail the comparison
            // with 0x20 without this cast.
            const auto value = static_cast<unsigned char>(byte);
            ASSERT_TRUE(value >= 0x20 && value != 0x7F) << "U+" << std::hex << unsigned(c);
        }
    }
}

} // namespace
} // namespace importer
