/*
 * Checks how a long translation is cut into records that fit a limit, and how the headwords of
 * later parts are made so that they sort in place. The tests build a text with division marks,
 * pass it to split_translation and compare the records' sizes or texts, and joined() puts the
 * records together again to show that nothing was lost. The last two tests look at the part
 * headwords alone.
 */
#include "importer/record_split.h"

#include "dictionary/text.h"

#include <gtest/gtest.h>

#include <cctype>

namespace importer {
namespace {

// A translation of words of 9 letters and a space each, divisions marked at chosen words.
Translation words(std::size_t count, std::vector<std::pair<std::size_t, Division>> marks = {}) {
    Translation translation;
    for (std::size_t i = 0; i < count; ++i) {
        if (i > 0) translation.text += ' ';
        // The space is added first, so a mark points at the word's first letter. Word i starts at
        // 10 * i and n words take 10 * n - 1 bytes, 49 for five words.
        for (const auto& [word, division] : marks)
            if (word == i) translation.divisions.push_back({translation.text.size(), division});
        translation.text += std::string(9, char('a' + i % 26));
    }
    return translation;
}

// The records joined again, each without the context in brackets that opens a later part.
std::string joined(const std::vector<std::string>& records) {
    std::string text;
    for (const std::string& record : records) {
        // The first record keeps a bracket of its own, such as "[lait]", because text is still
        // empty. In a later one a leading bracket counts as context and goes, through the "] "
        // that closes it.
        const std::size_t context = text.empty() || record[0] != '[' ? 0 : record.find("] ") + 2;
        text += (text.empty() ? "" : " ") + record.substr(context);
    }
    return text;
}

// A translation whose words "I", "II" ... begin homonyms, "1.", "2." ... parts of speech and
// "1)", "2)" ... senses.
Translation marked(const std::string& text) {
    Translation translation{text, {}};
    for (std::size_t at = 0; at < text.size(); at = text.find(' ', at) + 1) {
        const std::string word = text.substr(at, text.find(' ', at) - at);
        // Words must be parted by single spaces: an empty word has no letter outside "IVX" and
        // would count as a homonym.
        const Division division =
            word.find_first_not_of("IVX") == std::string::npos ? Division::homonym
            : word.back() == '.' && std::isdigit(word[0])      ? Division::part_of_speech
            : word.back() == ')' && std::isdigit(word[0])      ? Division::sense
                                                               : Division::none;
        if (at > 0 && division != Division::none) translation.divisions.push_back({at, division});
        // After the last word find gives npos, and npos + 1 wraps to 0: without the break the loop
        // would start over for ever.
        if (text.find(' ', at) == std::string::npos) break;
    }
    return translation;
}

struct SplitCase {
    Translation translation;
    std::size_t limit;
    std::vector<std::size_t> sizes;
    const char* what;
};

TEST(RecordSplit, SplitsAtTheStrongestDivisionNearTheEndElseBetweenWords) {
    // Homonym at word 2, limit 95: it starts at byte 20, below a third of 95, so the cut falls
    // before word 8, at byte 80, and leaves 79 without the space. The other 19 bytes gain 12 for
    // the nine-letter name in brackets and a space, so 31.
    const SplitCase cases[] = {
        {words(5), 49, {49}, "fits exactly"},
        {words(5), 48, {39, 9}, "between words: the last space that fits"},
        {words(10, {{7, Division::sense}}), 98, {69, 29}, "before a sense"},
        {words(10, {{6, Division::homonym}, {8, Division::sense}}),
         95,
         {59, 39},
         "a homonym before a later sense"},
        {words(10, {{6, Division::part_of_speech}, {7, Division::sense}, {8, Division::sense}}),
         95,
         {59, 39},
         "a part of speech before senses"},
        {words(10, {{2, Division::homonym}, {8, Division::sense}}),
         95,
         {79, 31},
         "a homonym in the first third would leave a short record: the sense wins, and the part "
         "opens with the homonym's name"},
        {words(10, {{4, Division::homonym}, {8, Division::sense}}),
         95,
         {39, 59},
         "a homonym after the first third wins over a later sense"},
        {words(10, {{9, Division::homonym}}), 95, {89, 9}, "a division just after the limit"},
        {Translation{std::string(30, 'x'), {}},
         12,
         {12, 12, 6},
         "a word longer than a record: cut inside it"},
    };
    for (const SplitCase& c : cases) {
        const std::vector<std::string> records = split_translation(c.translation, c.limit);
        std::vector<std::size_t> sizes;
        for (const std::string& record : records)
            sizes.push_back(record.size());
        EXPECT_EQ(sizes, c.sizes) << c.what;
        // joined() puts a space between records, which a word cut inside never had, so the text
        // without spaces is checked by its sizes alone.
        if (c.translation.text.find(' ') != std::string::npos) {
            EXPECT_EQ(joined(records), c.translation.text) << c.what << ": nothing lost";
        }
    }
}

// A part that begins inside a homonym or a part of speech says which, as "[III v.] ".
TEST(RecordSplit, APartBeginningInsideAHomonymOrAPartOfSpeechOpensWithIt) {
    // The first record takes exactly 40 bytes. A part starting at a part of speech names just its
    // homonym; one starting at a sense names both.
    const Translation translation = marked("[lait] I 1. n. 1) light one 2) light two 2. v. 1) "
                                           "to light III 1. a. 1) bright 2) pale 2. adv. 1) easily "
                                           "2) lightly 3) softly");
    const std::vector<std::string> records = split_translation(translation, 40);
    EXPECT_EQ(records, (std::vector<std::string>{
                           "[lait] I 1. n. 1) light one 2) light two",
                           "[I] 2. v. 1) to light",
                           "III 1. a. 1) bright 2) pale",
                           "[III] 2. adv. 1) easily 2) lightly",
                           "[III adv.] 3) softly",
                       }));
    EXPECT_EQ(joined(records), translation.text);
}

TEST(RecordSplit, EveryRecordOfALongTranslationFitsAndNothingIsLost) {
    const Translation translation = words(400, {{50, Division::sense}, {51, Division::sense}});
    const std::vector<std::string> records = split_translation(translation);
    ASSERT_EQ(records.size(), 8u);
    for (const std::string& record : records) {
        EXPECT_LE(record.size(), kTranslationLimit);
        EXPECT_NE(record.front(), ' ');
        EXPECT_NE(record.back(), ' ');
    }
    EXPECT_EQ(joined(records), translation.text);
}

TEST(RecordSplit, ContinuationHeadwordsShowThePartNumberInOrder) {
    // The number is padded to the width of the total after two spaces, so 7 of 12 has three spaces
    // before it and 9 of 100 has four.
    EXPECT_EQ(continuation_headword("run", 2, 5), "run  2/5");
    EXPECT_EQ(continuation_headword("run", 7, 12), "run   7/12");
    EXPECT_EQ(continuation_headword("run", 12, 12), "run  12/12");
    EXPECT_EQ(continuation_headword("set", 9, 100), "set    9/100");
    EXPECT_EQ(continuation_headword(std::string(34, 'w'), 2, 9), std::string(34, 'w') + "  2/9");
    EXPECT_EQ(continuation_headword(std::string(36, 'w'), 2, 9), "") << "41 characters";
    EXPECT_TRUE(is_continuation("run  2/5"));
    EXPECT_FALSE(is_continuation("run away"));
    EXPECT_TRUE(is_record_of("run   7/12", "run"));
    EXPECT_FALSE(is_record_of("run away", "run"));
}

// VocMake orders by the folded headword padded with spaces: the parts stand after the headword,
// in order, before the next headword that begins with it, whatever character follows.
TEST(RecordSplit, ContinuationHeadwordsSortBetweenTheHeadwordAndTheNextOne) {
    const auto key = [](std::string headword) {
        headword.resize(kHeadwordLimit, ' ');
        for (char& c : headword)
            c = char(dictionary::fold_upper(uint8_t(c)));
        return headword;
    };
    const std::string headword = "Run";
    // The totals cross from one digit to two and to three, where unpadded numbers would put part
    // 10 before part 2.
    for (const std::size_t parts : {2u, 9u, 10u, 99u, 100u, 120u}) {
        std::string before = key(headword);
        for (std::size_t part = 2; part <= parts; ++part) {
            const std::string next = key(continuation_headword(headword, part, parts));
            EXPECT_LT(before, next) << parts << " parts, part " << part;
            before = next;
        }
        // The two spaces keep the parts before "run !", whose second character after the name is
        // '!' and sorts above a space.
        for (const char* other : {"run !", "Run 'em", "run-down", "runabout", "run (2)", "RUN\x80"})
            EXPECT_LT(before, key(other)) << other;
    }
}

} // namespace
} // namespace importer
