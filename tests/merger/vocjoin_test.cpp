// VocJoin run as a program: the merge, its messages and exit codes, damaged inputs, and the
// refusal of a new dictionary that is one of its inputs.
#include "dictionary/format.h"
#include "tests/dictionary/tool_files.h"
#include "tests/support/damaged_dictionary.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using dictionary::testing::Entry;
using dictionary::testing::header_of;
using dictionary::testing::read_dictionary_file;
using dictionary::testing::text_of;
using dictionary::testing::ToolDirectory;
using dictionary::testing::translations;

const std::string kVocJoin = VOCJOIN_PATH;
// Outputs are compared whole and each expected one starts with this line, so a change of one
// character here fails every test that compares output.
const std::string kBanner = "VocJoin - слияние словарей ZANT 3.2\n";
const std::string kUsage = "Формат : VocJoin  словарь1 словарь2 новый_словарь\n";

// The whole output of a merge that ends well without a warning; `count` is the number of records
// written. The case with too many records builds its text by hand, since the warning stands
// between the banner and the count.
std::string success(unsigned count) {
    return kBanner + "В новом файле " + std::to_string(count) + " элементов\nOk\n";
}

// n entries with headwords <prefix>00000 ... in order.
std::vector<Entry> numbered(const std::string& prefix, unsigned n) {
    std::vector<Entry> entries;
    for (unsigned i = 0; i < n; ++i) {
        char word[32];
        // Five digits with leading zeros make the order of the strings the order of the numbers:
        // without them a10 would sort before a2. With a prefix of one letter the headword has 6
        // bytes and the translation 1, which the offsets expected further down count on.
        std::snprintf(word, sizeof word, "%s%05u", prefix.c_str(), i);
        entries.push_back({word, "t"});
    }
    return entries;
}

TEST(VocJoin, UsageAfterTheBannerWithAnyOtherNumberOfArguments) {
    // The first list names its type because the type of the loop's list is deduced from it; the
    // bare braces after it give nothing to deduce from.
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{}, {"A"}, {"A", "B"}, {"A", "B", "C", "D"}}) {
        ToolDirectory dir;
        auto result = dir.run(kVocJoin, arguments);
        EXPECT_EQ(result.exit_code, 1);
        EXPECT_EQ(result.output, kBanner + kUsage);
    }
}

// Keys compare without regard to case, so Cat and cat are equal and 2c goes ahead of 1c. The width
// comes from the second input and the title from the first, so a header copied whole from either
// one would fail.
TEST(VocJoin, MergesInKeyOrderSecondInputFirstOnEqualKeys) {
    ToolDirectory dir;
    dir.write_dictionary("ONE.DIC", {{"apple", "1a"}, {"cat", "1c"}, {"dog", "1d"}}, 7, " first ");
    dir.write_dictionary("TWO.DIC", {{"bee", "2b"}, {"Cat", "2c"}, {"eel", "2e"}}, 12);
    auto result = dir.run(kVocJoin, {"ONE", "TWO", "NEW"});
    EXPECT_EQ(result.exit_code, 0);
    EXPECT_EQ(result.output, success(6));
    EXPECT_EQ(read_dictionary_file(dir.file("NEW.DIC")), (std::vector<Entry>{{"apple", "1a"},
                                                                             {"bee", "2b"},
                                                                             {"Cat", "2c"},
                                                                             {"cat", "1c"},
                                                                             {"dog", "1d"},
                                                                             {"eel", "2e"}}));
    auto header = header_of(dir, "NEW.DIC");
    EXPECT_EQ(header.eof_mark, 0x08);
    EXPECT_EQ(header.column_width.get(), 12) << "the larger of the two";
    EXPECT_EQ(text_of(header.title1), " first ");
    EXPECT_EQ(header.file_size.get(), dir.read_bytes("NEW.DIC").size());
}

// While equal keys wait on both sides, the second input gives the next record, again and again:
// ant comes first, then 4 and 5 while 1 waits, then 1, 2, 3.
TEST(VocJoin, EqualKeysWithinOneInputKeepTheirOrder) {
    ToolDirectory dir;
    dir.write_dictionary("ONE.DIC", {{"cat", "1"}, {"CAT", "2"}, {"Cat", "3"}});
    dir.write_dictionary("TWO.DIC", {{"ant", "a"}, {"cAt", "4"}, {"cat", "5"}});
    ASSERT_EQ(dir.run(kVocJoin, {"ONE", "TWO", "NEW"}).exit_code, 0);
    EXPECT_EQ(translations(read_dictionary_file(dir.file("NEW.DIC"))),
              (std::vector<std::string>{"a", "4", "5", "1", "2", "3"}));
}

TEST(VocJoin, MergingADictionaryWithItselfGivesEveryRecordTwice) {
    ToolDirectory dir;
    dir.write_dictionary("SELF.DIC", {{"a", "1"}, {"b", "2"}, {"c", "3"}});
    auto result = dir.run(kVocJoin, {"SELF", "SELF", "TWICE"});
    EXPECT_EQ(result.exit_code, 0);
    EXPECT_EQ(read_dictionary_file(dir.file("TWICE.DIC")),
              (std::vector<Entry>{
                  {"a", "1"}, {"a", "1"}, {"b", "2"}, {"b", "2"}, {"c", "3"}, {"c", "3"}}));
}

TEST(VocJoin, EmptyInputs) {
    ToolDirectory dir;
    dir.write_dictionary("E1.DIC", {}, 2, " empty ");
    dir.write_dictionary("E2.DIC", {}, 2);
    dir.write_dictionary("FULL.DIC", {{"x", "1"}, {"y", "2"}});
    ASSERT_EQ(dir.run(kVocJoin, {"E1", "FULL", "A"}).exit_code, 0);
    EXPECT_EQ(read_dictionary_file(dir.file("A.DIC")),
              (std::vector<Entry>{{"x", "1"}, {"y", "2"}}));
    auto header = header_of(dir, "A.DIC");
    EXPECT_EQ(header.title1.length(), 7u) << "the titles of the first input";
    EXPECT_EQ(header.index[0].offset.get(), 4046u);

    auto result = dir.run(kVocJoin, {"E1", "E2", "B"});
    EXPECT_EQ(result.exit_code, 0);
    EXPECT_EQ(result.output, success(0));
    ASSERT_EQ(dir.read_bytes("B.DIC").size(), 4046u);
    header = header_of(dir, "B.DIC");
    EXPECT_EQ(header.record_count.get(), 0);
    // No records leave nothing to index, so the step is 0; code that divides by the step has to
    // look at the count first.
    EXPECT_EQ(header.index_step.get(), 0);
    EXPECT_EQ(header.file_size.get(), 4046u);
}

TEST(VocJoin, NewIndexForThreeHundredAndThreeHundred) {
    ToolDirectory dir;
    dir.write_dictionary("A.DIC", numbered("a", 300));
    dir.write_dictionary("B.DIC", numbered("b", 300));
    ASSERT_EQ(dir.run(kVocJoin, {"A", "B", "C"}).exit_code, 0);
    auto header = header_of(dir, "C.DIC");
    EXPECT_EQ(header.record_count.get(), 600);
    EXPECT_EQ(header.index_step.get(), 2);
    // 600 records at a step of 2 fill 300 entries. Entry 150 points at record 300, the first from
    // B.DIC: 4046 + 150 * 2 * 10 = 7046.
    for (unsigned b = 0; b < 300; ++b) {
        // Every record is 3 + 6 + 1 bytes.
        EXPECT_EQ(header.index[b].offset.get(), 4046u + b * 2 * 10) << b;
        // Keys are stored in capitals with their bits inverted, so a headword beginning with a
        // small a gives A. The inversion widens the byte to int, and the cast cuts it back to 8
        // bits before the comparison.
        EXPECT_EQ(uint8_t(~header.index[b].key[0]), b < 150 ? 'A' : 'B');
    }
    EXPECT_EQ(read_dictionary_file(dir.file("C.DIC")).size(), 600u);
}

// 40000 + 25535 is exactly 65535, the most records a new dictionary takes; B1 has one more. Too
// many records is a warning, not a failure: the exit code is 0 and the usual closing lines follow.
TEST(VocJoin, TooManyRecordsKeepsTheFirstInMergedOrder) {
    ToolDirectory dir;
    dir.write_dictionary("A.DIC", numbered("a", 40000));
    dir.write_dictionary("B.DIC", numbered("b", 25535));
    dir.write_dictionary("B1.DIC", numbered("b", 25536));
    auto result = dir.run(kVocJoin, {"A", "B", "EXACT"});
    EXPECT_EQ(result.exit_code, 0);
    EXPECT_EQ(result.output, success(65535)) << "65535 together: no warning";

    result = dir.run(kVocJoin, {"A", "B1", "OVER"});
    EXPECT_EQ(result.exit_code, 0);
    EXPECT_EQ(result.output, kBanner +
                                 " В этих двух словарях слишком много слов.\nВ создаваемом "
                                 "словаре будет только :65535\n" +
                                 "В новом файле 65535 элементов\nOk\n");
    auto header = header_of(dir, "OVER.DIC");
    EXPECT_EQ(header.record_count.get(), 65535);
    EXPECT_EQ(header.index_step.get(), 132);
    auto entries = read_dictionary_file(dir.file("OVER.DIC"));
    ASSERT_EQ(entries.size(), 65535u);
    // B1 runs from b00000 to b25535, and 65535 - 40000 = 25535 of its words fit, which ends at
    // b25534.
    EXPECT_EQ(entries.back().first, "b25534") << "the last record in merged order is left out";
    EXPECT_EQ(header.file_size.get(), dir.read_bytes("OVER.DIC").size());
}

TEST(VocJoin, InputsThatCannotBeOpenedOrFailTheCheck) {
    ToolDirectory dir;
    dir.write_dictionary("GOOD.DIC", {{"a", "1"}});
    std::string bad = dir.read("GOOD.DIC");
    bad[1] = 'z';
    dir.write("BAD.DIC", bad);
    dir.write("NEW.DIC", "keep me");
    // The pairs fix the order of the steps: the first input is opened and checked before the
    // second is opened, so BAD with MISSING reports BAD. The new file is opened last, so its
    // missing folder is reported after two good inputs.
    const struct {
        std::vector<std::string> arguments;
        std::string message;
    } cases[] = {
        {{"MISSING", "ALSO_MISSING", "NEW"}, "Невозможно открыть файл : MISSING.DIC\n"},
        {{"GOOD", "MISSING", "NEW"}, "Невозможно открыть файл : MISSING.DIC\n"},
        {{"BAD", "MISSING", "NEW"}, "Ошибочная структура входного файлаBAD.DIC\n"},
        {{"GOOD", "BAD", "NEW"}, "Ошибочная структура входного файлаBAD.DIC\n"},
        {{"GOOD", "GOOD", "no/such/dir/NEW"}, "Невозможно открыть файл : no/such/dir/NEW.DIC\n"},
    };
    for (const auto& c : cases) {
        auto result = dir.run(kVocJoin, c.arguments);
        EXPECT_EQ(result.exit_code, 1) << c.message;
        EXPECT_EQ(result.output, kBanner + c.message);
        EXPECT_EQ(dir.read("NEW.DIC"), "keep me") << "the new file is made only after both checks";
    }
}

TEST(VocJoin, DamagedRecordsEndWithTheReadError) {
    ToolDirectory dir;
    dir.write_dictionary("GOOD.DIC", {{"a", "1"}, {"b", "2"}});
    const std::vector<support::DamagedDictionary> cases =
        support::damaged_copies(dir.read("GOOD.DIC"));
    // Each copy gets past the check of the structure, as the message is a different one, and fails
    // while its records are read. Both positions are tried, since damage must end the merge
    // whichever input it is in; no count or Ok is printed.
    for (const auto& c : cases) {
        dir.write("DAMAGED.DIC", c.bytes);
        auto result = dir.run(kVocJoin, {"DAMAGED", "GOOD", "NEW"});
        EXPECT_EQ(result.exit_code, 1) << c.what;
        EXPECT_EQ(result.output, kBanner + "Ошибка при чтении файла\n") << c.what;
        result = dir.run(kVocJoin, {"GOOD", "DAMAGED", "NEW"});
        EXPECT_EQ(result.output, kBanner + "Ошибка при чтении файла\n") << c.what;
    }
}

TEST(VocJoin, RefusesANewDictionaryThatIsOneOfItsInputs) {
    ToolDirectory dir;
    dir.write_dictionary("ONE.DIC", {{"a", "1"}});
    dir.write_dictionary("TWO.DIC", {{"b", "2"}});
    ASSERT_EQ(mkdir(dir.file("sub").c_str(), 0755), 0);
    // The two links share no name with the inputs, so comparing names would miss them; it is the
    // file behind the name that counts. Opening such a file for writing would cut an input short
    // before it was read.
    ASSERT_EQ(link(dir.file("TWO.DIC").c_str(), dir.file("HARD.DIC").c_str()), 0);
    ASSERT_EQ(symlink("ONE.DIC", dir.file("SOFT.DIC").c_str()), 0);
    const std::string one = dir.read("ONE.DIC");
    const std::string two = dir.read("TWO.DIC");
    const struct {
        std::string output;
    } cases[] = {{"ONE"},  {"TWO.DIC"}, {"./ONE.DIC"},        {"sub/../TWO.DIC"},
                 {"HARD"}, {"SOFT"},    {dir.file("ONE.DIC")}};
    for (const auto& c : cases) {
        auto result = dir.run(kVocJoin, {"ONE", "TWO", c.output});
        // The message shows the name with .DIC added where it had no extension: ONE becomes
        // ONE.DIC, while ./ONE.DIC stays. Looking for any dot is enough for the names in this
        // table.
        std::string shown = c.output.find('.') == std::string::npos ? c.output + ".DIC" : c.output;
        EXPECT_EQ(result.exit_code, 1) << c.output;
        EXPECT_EQ(result.output,
                  kBanner + "Новый словарь совпадает с входным файлом : " + shown + "\n");
        EXPECT_EQ(dir.read("ONE.DIC"), one) << c.output;
        EXPECT_EQ(dir.read("TWO.DIC"), two) << c.output;
    }
    EXPECT_EQ(dir.run(kVocJoin, {"ONE", "TWO", "sub/ONE"}).exit_code, 0)
        << "the same name in another directory is another file";
}

TEST(VocJoin, ReplacesAnExistingNewFile) {
    ToolDirectory dir;
    dir.write_dictionary("ONE.DIC", {{"a", "1"}});
    dir.write_dictionary("TWO.DIC", {{"b", "2"}});
    // The merged file has 4046 + 2 * 5 = 4056 bytes, far fewer than the 20000 here, so a file
    // written over without being cut would keep a tail of x.
    dir.write("NEW.DIC", std::string(20000, 'x'));
    ASSERT_EQ(dir.run(kVocJoin, {"ONE", "TWO", "NEW"}).exit_code, 0);
    EXPECT_EQ(read_dictionary_file(dir.file("NEW.DIC")),
              (std::vector<Entry>{{"a", "1"}, {"b", "2"}}));
}

TEST(VocJoin, UnusedIndexEntriesCarryTheFirstInputsBytesInvertedOnceMore) {
    ToolDirectory dir;
    // Ten records use entries 0 to 9, which makes entry 10 the first unused one.
    dir.write_dictionary("ONE.DIC", numbered("a", 10));
    dir.write_dictionary("TWO.DIC", {});
    ASSERT_EQ(dir.run(kVocJoin, {"ONE", "TWO", "NEW"}).exit_code, 0);
    auto header = header_of(dir, "NEW.DIC");
    // The input's unused entries hold inverted spaces (0xDF); inverted again they are spaces.
    EXPECT_EQ(std::memcmp(header.index[10].key, "    ", 4), 0);
    EXPECT_EQ(header.index[10].offset.get(), 0u);
}

} // namespace
