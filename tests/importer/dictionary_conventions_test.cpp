/*
 * Pins down two functions that read the Mueller dictionary's typography: plain_conventions, which
 * rewrites a line without its marks, and division_of, which tells what division a line opens. Both
 * tests walk a table of UTF-32 lines with expected results. The rows share no state, and several
 * stand beside a near miss that has to come out differently.
 */
#include "importer/dictionary_conventions.h"

#include <gtest/gtest.h>

namespace importer {
namespace {

struct PlainCase {
    std::u32string line;
    std::u32string plain;
    const char* what;
};

TEST(DictionaryConventions, MakesMuellersMarksPlain) {
    // Leading spaces have to survive, as in "   _III[bɛl]", which becomes "   III [bɛl]": only the
    // mark goes and the missing space comes in.
    const PlainCase cases[] = {
        {U"1. _n.", U"1. n.", "part of speech"},
        {U"_разг. _ам. ручей", U"разг. ам. ручей", "Russian labels"},
        {U"_I  [laɪt]", U"I  [laɪt]", "homonym"},
        {U"   _III_n.", U"   III n.", "a homonym's number run into a label (bass)"},
        {U"   _III[bɛl]", U"   III [bɛl]", "a homonym's number run into its transcription"},
        {U"_Ivan", U"Ivan", "a name is no homonym's number"},
        {U"_p-p. от run", U"p-p. от run", "a label with a hyphen"},
        {U"snake_case и _", U"snake_case и _", "an underscore inside a word or alone stays"},
        {U"10)колледж", U"10) колледж", "a two-digit sense number gets its space"},
        {U"   14)_ам. ручей", U"   14) ам. ручей", "and a label right after it loses its mark"},
        {U"1) дом", U"1) дом", "a one-digit sense number has its space already"},
        {U"x2)y (3)", U"x2)y (3)", "digits inside a word are no sense number"},
        {U"бегство {см. escape 2}", U"бегство (см. escape 2)", "cross-reference in braces"},
    };
    for (const PlainCase& c : cases) {
        EXPECT_EQ(plain_conventions(c.line), c.plain) << c.what;
    }
}

struct DivisionCase {
    std::u32string line;
    Division division;
};

TEST(DictionaryConventions, FindsTheDivisionThatALineBegins) {
    // What follows the number decides: "_IV" is a homonym but "_Ivan" is not, and "1. " opens a
    // part of speech while "1.5" is running text. A bracketed number needs no space after it, so
    // "10)стадо" still opens a sense.
    const DivisionCase cases[] = {
        {U"   _I  [laɪt]", Division::homonym},
        {U"   _IV", Division::homonym},
        {U"   _III_n.", Division::homonym},
        {U"   _III[bɛl]", Division::homonym},
        {U"   _Ivan", Division::none},
        {U"   1. _n.", Division::part_of_speech},
        {U"12. в, на", Division::part_of_speech},
        {U"      1) бег", Division::sense},
        {U"      10)стадо", Division::sense},
        {U"         б) выйти из печати", Division::subsense},
        {U"      движении; on the run", Division::none},
        {U"      _разг. быстро", Division::none},
        {U"1.5 метра", Division::none},
        {U"", Division::none},
    };
    for (const DivisionCase& c : cases) {
        // The line is narrowed to char for the failure message alone; the comparison itself uses
        // the full UTF-32 text.
        EXPECT_EQ(division_of(c.line), c.division)
            << std::string(c.line.begin(), c.line.end()).c_str();
    }
}

} // namespace
} // namespace importer
