#include "importer/entry_conversion.h"
#include "tests/support/cp866.h"

#include "test_support.h"

#include <gtest/gtest.h>

namespace importer {
namespace {

using support::cp866;

RawEntry entry(std::u32string headword, std::u32string definition, bool search_key = false) {
    RawEntry raw;
    raw.headword = headword;
    raw.defined_word = headword;
    raw.definition = std::move(definition);
    raw.headword_is_search_key = search_key;
    return raw;
}

TEST(EntryConversion, MakesOneLineOfEveryKindOfWhiteSpace) {
    EXPECT_EQ(to_cp866_line(U"  a \t\r\n b\u00A0\u2003c  \n"), "a b c");
    EXPECT_EQ(to_cp866_line(U"\u0301 a\u0301 \u4E2D b"), "a b") << "dropped characters leave "
                                                                   "no doubled spaces";
    EXPECT_EQ(to_cp866_line(U" \t\n "), "");
}

struct FirstLineCase {
    RawEntry raw;
    std::u8string headword;
    std::u8string translation;
    const char* what;
};

TEST(EntryConversion, RemovesAFirstLineThatOnlyRepeatsTheHeadword) {
    RawEntry synonym = entry(U"color", U"colour\n  цвет");
    synonym.defined_word = U"colour";
    const FirstLineCase cases[] = {
        {entry(U"apple", U"apple\n   яблоко\n"), u8"apple", u8"яблоко", "plain repetition"},
        {entry(U"apple", U"\n\n  apple  \nяблоко"), u8"apple", u8"яблоко",
         "the first line that holds text"},
        {entry(U"house", U"house /haus/\nдом"), u8"house", u8"дом", "with pronunciation"},
        {entry(U"house", U"house [haus]\nдом"), u8"house", u8"дом", "pronunciation in brackets"},
        {entry(U"apple", U"Apple\n\n  яблоко", true), u8"Apple", u8"яблоко",
         "dictd search key: the database's spelling wins"},
        {entry(U"abc", U"ABC /eibiːsiː/\nазбука", true), u8"ABC", u8"азбука",
         "search key, spelling without the pronunciation"},
        {entry(U"att corp", U"AT&T Corp\n  компания", true), u8"AT&T Corp", u8"компания",
         "search key without punctuation"},
        {entry(U"apple", U"Apple\nяблоко"), u8"apple", u8"яблоко",
         "a real headword keeps its own spelling"},
        {synonym, u8"color", u8"цвет", "a synonym's definition repeats the word it belongs to"},
        {entry(U"--", U"--\nтире"), u8"--", u8"тире", "a headword without letters, repeated"},
        {entry(U"apple", U"apple pie\nпирог"), u8"apple", u8"apple pie пирог",
         "more than the headword: kept"},
        {entry(U"apple", U"яблоко\nфрукт"), u8"apple", u8"яблоко фрукт", "no repetition"},
        {entry(U"a/b", U"a/b\nдробь"), u8"a/b", u8"дробь", "a slash in the headword itself"},
        {entry(U"dog", U"dog\ncat\nкошка"), u8"dog", u8"cat кошка", "only the first line goes"},
        {entry(U"--", U"-\nтире"), u8"--", u8"- тире", "no letters and not the same: kept"},
    };
    for (const FirstLineCase& c : cases) {
        const ConvertedEntry converted = convert_entry(c.raw);
        EXPECT_EQ(converted.entry.headword, cp866(c.headword)) << c.what;
        EXPECT_EQ(converted.entry.translation, cp866(c.translation)) << c.what;
        EXPECT_FALSE(converted.empty) << c.what;
        EXPECT_FALSE(converted.cut) << c.what;
    }
}

TEST(EntryConversion, TransliteratesHeadwordAndTranslation) {
    const ConvertedEntry converted = convert_entry(
        entry(U"caf\u00E9 \u201Cnoir\u201D", U"ко\u0301фе \u2014 \u00ABчёрный\u00BB\u2026"));
    EXPECT_EQ(converted.entry.headword, "cafe \"noir\"");
    EXPECT_EQ(converted.entry.translation, cp866(u8"кофе - \"чёрный\"..."));
}

struct CutCase {
    std::u32string headword;
    std::u32string definition;
    std::string headword_kept;
    std::string translation_kept;
    bool cut;
    const char* what;
};

std::u32string letters(size_t n, char32_t c = U'w') {
    return std::u32string(n, c);
}
std::string bytes(size_t n, char c = 'w') {
    return std::string(n, c);
}

TEST(EntryConversion, CutsWhatVocMakeWouldNotKeepAfterTrimming) {
    const CutCase cases[] = {
        {letters(40), U"t", bytes(40), "t", false, "headword of exactly 40"},
        {letters(41), U"t", bytes(40), "t", true, "headword of 41"},
        {U"     " + letters(40) + U"  ", U"t", bytes(40), "t", false,
         "spaces around a headword of 40 are trimmed before the cut"},
        {letters(39) + U" x", U"t", bytes(39), "t", true, "a cut that ends in a space trims it"},
        {letters(38) + U"\u2026", U"t", bytes(38) + "..", "t", true,
         "length counts the CP866 characters a plain form makes"},
        {U"w", letters(512, U'т'), "w", bytes(512, '\xE2'), false, "translation of exactly 512"},
        {U"w", letters(513), "w", bytes(512), true, "translation of 513"},
        {U"w", letters(511) + U"  \n  y", "w", bytes(511), true,
         "white space collapses before the cut, and a cut at a space is trimmed"},
        {U"w", U"\n\n   " + letters(512) + U"   \n", "w", bytes(512), false,
         "translation trimmed before the cut"},
    };
    for (const CutCase& c : cases) {
        const ConvertedEntry converted = convert_entry(entry(c.headword, c.definition));
        EXPECT_EQ(converted.entry.headword, c.headword_kept) << c.what;
        EXPECT_EQ(converted.entry.translation, c.translation_kept) << c.what;
        EXPECT_EQ(converted.cut, c.cut) << c.what;
        EXPECT_FALSE(converted.empty) << c.what;
    }
}

struct EmptyCase {
    std::u32string headword;
    std::u32string definition;
    const char* what;
};

TEST(EntryConversion, AnEntryWithNothingLeftIsEmpty) {
    const EmptyCase cases[] = {
        {U"   ", U"перевод", "headword of spaces"},
        {U"\u4E2D\u6587", U"китайский", "headword without CP866 characters"},
        {U"word", U"", "no definition"},
        {U"word", U" \n\t ", "definition of white space"},
        {U"word", U"word /wɜːd/\n", "definition that only repeats the headword"},
        {U"word", U"\u4E2D\u0301", "definition without CP866 characters"},
    };
    for (const EmptyCase& c : cases) {
        EXPECT_TRUE(convert_entry(entry(c.headword, c.definition)).empty) << c.what;
    }
}

} // namespace
} // namespace importer
