#include "importer/record_split.h"

#include "dictionary/text.h"

#include <gtest/gtest.h>

namespace importer {
namespace {

// A translation of words of 9 letters and a space each, divisions marked at chosen words.
Translation words(std::size_t count, std::vector<std::pair<std::size_t, Division>> marks = {}) {
    Translation translation;
    for (std::size_t i = 0; i < count; ++i) {
        if (i > 0) translation.text += ' ';
        for (const auto& [word, division] : marks)
            if (word == i) translation.divisions.push_back({translation.text.size(), division});
        translation.text += std::string(9, char('a' + i % 26));
    }
    return translation;
}

std::string joined(const std::vector<std::string>& records) {
    std::string text;
    for (const std::string& record : records)
        text += (text.empty() ? "" : " ") + record;
    return text;
}

struct SplitCase {
    Translation translation;
    std::size_t limit;
    std::vector<std::size_t> sizes;
    const char* what;
};

TEST(RecordSplit, SplitsAtTheStrongestDivisionNearTheEndElseBetweenWords) {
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
         {79, 19},
         "a homonym in the first half would leave a short record: the sense wins"},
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
        if (c.translation.text.find(' ') != std::string::npos) {
            EXPECT_EQ(joined(records), c.translation.text) << c.what << ": nothing lost";
        }
    }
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
    for (const std::size_t parts : {2u, 9u, 10u, 99u, 100u, 120u}) {
        std::string before = key(headword);
        for (std::size_t part = 2; part <= parts; ++part) {
            const std::string next = key(continuation_headword(headword, part, parts));
            EXPECT_LT(before, next) << parts << " parts, part " << part;
            before = next;
        }
        for (const char* other : {"run !", "Run 'em", "run-down", "runabout", "run (2)", "RUN\x80"})
            EXPECT_LT(before, key(other)) << other;
    }
}

} // namespace
} // namespace importer
