/*
 * Checks how a raw dictionary entry becomes a CP866 headword and a translation on one line. The
 * helper entry() builds the RawEntry, convert_entry does the work, and the expected text is
 * written in UTF-8 and passed through cp866() so that both sides compare as bytes. The tables
 * cover the dropped first line, the headword's length limit and entries with nothing left. The
 * last test runs a whole wrapped entry through and also checks where its divisions start.
 */
#include "importer/entry_conversion.h"
#include "tests/support/cp866.h"

#include "test_support.h"

#include <gtest/gtest.h>

namespace importer {
namespace {

using support::cp866;

// Gives headword and defined_word the same text, as for an entry that is no synonym; a test of
// synonyms has to overwrite defined_word afterwards. With search_key true the headword counts as a
// lookup form, and the definition's own spelling may replace it.
RawEntry entry(std::u32string headword, std::u32string definition, bool search_key = false) {
    RawEntry raw;
    raw.headword = headword;
    raw.defined_word = headword;
    raw.definition = std::move(definition);
    raw.headword_is_search_key = search_key;
    return raw;
}

TEST(EntryConversion, MakesOneLineOfEveryKindOfWhiteSpace) {
    // The no-break space U+00A0 and the em space U+2003 count as white space like tabs and line
    // ends, so a run that mixes them shrinks to one space and both ends are trimmed.
    EXPECT_EQ(to_cp866_line(U"  a \t\r\n b\u00A0\u2003c  \n"), "a b c");
    // U+4E2D has no CP866 form and stands between two spaces. Spaces therefore have to be
    // collapsed after the character is dropped, or "a  b" would come out.
    EXPECT_EQ(to_cp866_line(U"\u0301 a\u0301 \u4E2D b"), "a b") << "dropped characters leave "
                                                                   "no doubled spaces";
    EXPECT_EQ(to_cp866_line(U" \t\n "), "");
}

// The expected strings are UTF-8 here and become CP866 only in the loop, which keeps the table
// readable.
struct FirstLineCase {
    RawEntry raw;
    std::u8string headword;
    std::u8string translation;
    const char* what;
};

TEST(EntryConversion, RemovesAFirstLineThatOnlyRepeatsTheHeadword) {
    // The first line repeats "colour", not the headword "color", so the comparison has to use
    // defined_word while the result keeps the synonym's own headword.
    RawEntry synonym = entry(U"color", U"colour\n  цвет");
    synonym.defined_word = U"colour";
    // A first line goes only when it holds the headword and at most a pronunciation after it,
    // which moves on into the translation. The match ignores case and punctuation, as "att corp"
    // against "AT&T Corp" shows. A headword without letters has nothing left to compare that way,
    // so "--" matches "--" but not "-".
    const FirstLineCase cases[] = {
        {entry(U"apple", U"apple\n   яблоко\n"), u8"apple", u8"яблоко", "plain repetition"},
        {entry(U"apple", U"\n\n  apple  \nяблоко"), u8"apple", u8"яблоко",
         "the first line that holds text"},
        {entry(U"house", U"house /haus/\nдом"), u8"house", u8"/haus/ дом",
         "with pronunciation, which stays"},
        {entry(U"house", U"house [haʊs] \nдом"), u8"house", u8"[haus] дом",
         "pronunciation in brackets, in ASCII"},
        {entry(U"apple", U"Apple\n\n  яблоко", true), u8"Apple", u8"яблоко",
         "dictd search key: the database's spelling wins"},
        {entry(U"abc", U"ABC /eibiːsiː/\nазбука", true), u8"ABC", u8"/eibi:si:/ азбука",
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
        {entry(U"_разг.", U"_разг.\n   разговорное", true), u8"разг.", u8"разговорное",
         "Mueller's labels are headwords too, made plain"},
    };
    for (const FirstLineCase& c : cases) {
        const ConvertedEntry converted = convert_entry(c.raw);
        EXPECT_EQ(converted.headword, cp866(c.headword)) << c.what;
        EXPECT_EQ(converted.translation.text, cp866(c.translation)) << c.what;
        // A lost headword or translation would show up here too: none of these rows may be flagged
        // as empty or cut, even where the whole first line is removed.
        EXPECT_FALSE(converted.empty) << c.what;
        EXPECT_FALSE(converted.headword_cut) << c.what;
    }
}

TEST(EntryConversion, TransliteratesHeadwordAndTranslation) {
    // One character may become several: the ellipsis turns into three full stops. The combining
    // accent U+0301 vanishes without splitting "кофе", and both kinds of quotation marks become
    // the plain ASCII one.
    const ConvertedEntry converted = convert_entry(
        entry(U"caf\u00E9 \u201Cnoir\u201D", U"ко\u0301фе \u2014 \u00ABчёрный\u00BB\u2026"));
    EXPECT_EQ(converted.headword, "cafe \"noir\"");
    EXPECT_EQ(converted.translation.text, cp866(u8"кофе - \"чёрный\"..."));
}

struct CutCase {
    std::u32string headword;
    std::string headword_kept;
    bool cut;
    const char* what;
};

// Makes the UTF-32 input of the length tests; bytes() makes the matching CP866 result, so the same
// n can be used on both sides.
std::u32string letters(size_t n, char32_t c = U'w') {
    return std::u32string(n, c);
}
std::string bytes(size_t n, char c = 'w') {
    return std::string(n, c);
}

TEST(EntryConversion, CutsAHeadwordThatVocMakeWouldNotKeepAfterTrimming) {
    // The limit is 40 CP866 characters, counted after trimming and transliteration. 39 letters, a
    // space and "x" make 41; cutting to 40 leaves a space at the end, which is trimmed to 39. 38
    // letters and an ellipsis also make 41, so the cut keeps two of its three dots.
    const CutCase cases[] = {
        {letters(40), bytes(40), false, "headword of exactly 40"},
        {letters(41), bytes(40), true, "headword of 41"},
        {U"     " + letters(40) + U"  ", bytes(40), false,
         "spaces around a headword of 40 are trimmed before the cut"},
        {letters(39) + U" x", bytes(39), true, "a cut that ends in a space trims it"},
        {letters(38) + U"\u2026", bytes(38) + "..", true,
         "length counts the CP866 characters a plain form makes"},
    };
    for (const CutCase& c : cases) {
        // The short translation "t" keeps the entry from being empty, so the row tests the
        // headword alone.
        const ConvertedEntry converted = convert_entry(entry(c.headword, U"t"));
        EXPECT_EQ(converted.headword, c.headword_kept) << c.what;
        EXPECT_EQ(converted.translation.text, "t") << c.what;
        EXPECT_EQ(converted.headword_cut, c.cut) << c.what;
        EXPECT_FALSE(converted.empty) << c.what;
    }
}

TEST(EntryConversion, KeepsTheWholeTranslationOnOneLine) {
    // 600 letters are more than the 512 characters an output record holds, yet the text has to
    // come through whole: dividing it among records is left to import_dictionary.
    const ConvertedEntry converted =
        convert_entry(entry(U"w", U"\n\n   " + letters(600) + U"  \n  y   \n"));
    EXPECT_EQ(converted.translation.text, bytes(600) + " y");
    EXPECT_FALSE(converted.headword_cut);
}

struct EmptyCase {
    std::u32string headword;
    std::u32string definition;
    const char* what;
};

// A line that ends in a hyphen is joined to the next only when that goes on with the word: "кино-"
// before "2. _v." is a prefix, and the part of speech stays a division of its own (film).
TEST(EntryConversion, AWrappedHyphenNeverJoinsAPrefixToAPartOfSpeech) {
    // Two lines here end in a hyphen. After "кино-" comes "2. _v.", which opens a division, so a
    // space is put between them; after "северо-" comes "восток", which goes on with the word, so
    // the two join as "северо-восток".
    const ConvertedEntry converted = convert_entry(entry(
        U"film", U"film\n   1. _n.\n      6) _attr. кино-\n   2. _v.\n      1) снимать северо-\n"
                 U"      восток"));
    EXPECT_EQ(converted.translation.text,
              cp866(u8"1. n. 6) attr. кино- 2. v. 1) снимать северо-восток"));
    ASSERT_FALSE(converted.translation.divisions.empty());
    EXPECT_EQ(converted.translation.divisions.back().division, Division::sense);
    // The divisions run "1.", "6)", "2.", "1)", so the last but one is the "2." after "кино-". Had
    // the hyphen swallowed it, the sense "6)" would stand here.
    EXPECT_EQ(converted.translation.divisions[converted.translation.divisions.size() - 2].division,
              Division::part_of_speech);
}

TEST(EntryConversion, AnEntryWithNothingLeftIsEmpty) {
    // Either half is enough to empty the entry, and emptiness is judged after conversion: a
    // definition that has characters, but none with a CP866 form, counts as none.
    const EmptyCase cases[] = {
        {U"   ", U"перевод", "headword of spaces"},
        {U"\u4E2D\u6587", U"китайский", "headword without CP866 characters"},
        {U"word", U"", "no definition"},
        {U"word", U" \n\t ", "definition of white space"},
        {U"word", U"word\n", "definition that only repeats the headword"},
        {U"word", U"\u4E2D\u0301", "definition without CP866 characters"},
    };
    for (const EmptyCase& c : cases) {
        EXPECT_TRUE(convert_entry(entry(c.headword, c.definition)).empty) << c.what;
    }
}

} // namespace
} // namespace importer

namespace importer {
namespace {

// An entry written as the Mueller dictionary writes them, its lines wrapped and indented.
TEST(EntryConversion, MakesAMuellerEntryPlainAndMarksItsDivisions) {
    // Two hyphens end a line in this entry: "северо-" joins the next line, while the one in "огонь
    // -" stands after a space, is a dash and keeps its space. The brackets hold a learner's
    // spelling, where ɪ becomes "i" and the arrow a plain stress mark.
    const ConvertedEntry converted = convert_entry(entry(U"light", U"light\n"
                                                                   U"   _I  [laɪt]\n"
                                                                   U"      1. _n.\n"
                                                                   U"         1) свет; северо-\n"
                                                                   U"         восток {см. тж. 2}\n"
                                                                   U"         10)огонь -\n"
                                                                   U"         фара\n"
                                                                   U"   _II [↗laɪt]\n"
                                                                   U"      _a. лёгкий\n"));
    const std::string text = cp866(u8"I [lait] 1. n. 1) свет; северо-восток (см. тж. 2) "
                                   u8"10) огонь - фара II ['lait] a. лёгкий");
    EXPECT_EQ(converted.translation.text, text);
    std::vector<std::pair<std::string, Division>> divisions;
    // Offsets count bytes of the converted text, not of the raw definition. Three bytes from each
    // are enough to show that it points at the number itself; a shift by one would change them.
    for (const DivisionStart& at : converted.translation.divisions)
        divisions.push_back({text.substr(at.offset, 3), at.division});
    // "_a." under the second homonym has no number, so it opens no division and the list ends at
    // "II ".
    const std::vector<std::pair<std::string, Division>> expected = {
        {"I [", Division::homonym}, {"1. ", Division::part_of_speech}, {"1) ", Division::sense},
        {"10)", Division::sense},   {"II ", Division::homonym},
    };
    EXPECT_EQ(divisions, expected) << "the first line's homonym too: a later part names it";
}

} // namespace
} // namespace importer
