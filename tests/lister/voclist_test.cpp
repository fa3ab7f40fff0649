// VocList run as a program: the listing, its console counter, messages and exit codes.
#include "dictionary/format.h"
#include "tests/dictionary/tool_files.h"
#include "tests/dictionary/worked_example.h"
#include "tests/support/damaged_dictionary.h"
#include "tests/support/process.h"

#include <gtest/gtest.h>

#include <string>
#include <unistd.h>

namespace {

using dictionary::testing::Entry;
using dictionary::testing::ToolDirectory;

const std::string kVocList = VOCLIST_PATH;
const std::string kUsage = "Формат : VocList  словарь текст\n";

// counter(2) is the line for 1 followed by the line for 2, each opened by "\r" and none ended, as
// the terminal receives them.
std::string counter(unsigned n) {
    std::string out;
    for (unsigned i = 1; i <= n; ++i)
        out += "\rОбработано записей : " + std::to_string(i);
    return out;
}

TEST(VocList, WorkedExampleGivesTheTwentySevenBytes) {
    ToolDirectory dir;
    dir.write("EX.DIC", dictionary::testing::worked_example());
    auto result = dir.run(kVocList, {"EX", "out.txt"});
    EXPECT_EQ(result.exit_code, 0);
    EXPECT_EQ(result.output, "") << "no banner, no Ok, and no counter off a terminal";
    EXPECT_EQ(dir.read("out.txt"), "cat\r\n" + dictionary::testing::kCatTranslation +
                                       "\r\n\r\ndog\r\n" + dictionary::testing::kDogTranslation +
                                       "\r\n\r\n");
    // Each record takes its headword, its translation and three CR LF pairs: twice 3 + 6 bytes,
    // and 9 for the two translations together.
    EXPECT_EQ(dir.read("out.txt").size(), 27u);
}

TEST(VocList, UsageAloneWithAnyOtherNumberOfArguments) {
    // Three plain names are refused, though "--utf8" with two names is accepted.
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{}, {"A"}, {"A", "B", "C"}}) {
        ToolDirectory dir;
        auto result = dir.run(kVocList, arguments);
        EXPECT_EQ(result.exit_code, 1);
        EXPECT_EQ(result.output, kUsage);
    }
}

TEST(VocList, ExtensionOnlyForTheDictionaryName) {
    ToolDirectory dir;
    dir.write_dictionary("WORDS.DIC", {{"a", "1"}});
    ASSERT_EQ(dir.run(kVocList, {"WORDS", "OUT"}).exit_code, 0);
    EXPECT_TRUE(dir.exists("OUT"));
    EXPECT_FALSE(dir.exists("OUT.DIC"));
    ASSERT_EQ(dir.run(kVocList, {"WORDS", "OUT.TXT"}).exit_code, 0);
    EXPECT_EQ(dir.read("OUT.TXT"), "a\r\n1\r\n\r\n");
}

TEST(VocList, EmptyDictionaryGivesAnEmptyTextAndASilentConsole) {
    ToolDirectory dir;
    dir.write_dictionary("E.DIC", {});
    // An empty dictionary is no error, so the old text is replaced; a dictionary that fails leaves
    // it.
    dir.write("out.txt", "old");
    auto result = dir.run(kVocList, {"E", "out.txt"});
    EXPECT_EQ(result.exit_code, 0);
    EXPECT_EQ(result.output, "");
    EXPECT_EQ(dir.read("out.txt"), "");
}

TEST(VocList, HeadwordsInStoredCaseAndEmptyTranslationAsAnEmptyLine) {
    ToolDirectory dir;
    dir.write_dictionary("D.DIC", {{"Cat", ""}, {"\xa4\xae\xac", "\xe1 \t\x01"}});
    ASSERT_EQ(dir.run(kVocList, {"D", "out"}).exit_code, 0);
    // An empty translation still takes its line, so "Cat" is followed by three CR LF pairs. The
    // bytes above 0x7F, the tab and the control byte pass through unchanged.
    EXPECT_EQ(dir.read("out"), "Cat\r\n\r\n\r\n\xa4\xae\xac\r\n\xe1 \t\x01\r\n\r\n");
}

TEST(VocList, BytesAfterTheLastCountedRecordAreNotRead) {
    ToolDirectory dir;
    dir.write_dictionary("D.DIC", {{"a", "1"}, {"b", "2"}});
    std::string bytes = dir.read("D.DIC");
    // Just the count in the header changes, and the second record's bytes stay in the file: the
    // count decides where the listing ends, with no message about the rest.
    support::set_le16(bytes, dictionary::kRecordCountOffset, 1); // the second record not counted
    dir.write("D.DIC", bytes);
    auto result = dir.run(kVocList, {"D", "out"});
    EXPECT_EQ(result.exit_code, 0);
    EXPECT_EQ(result.output, "");
    EXPECT_EQ(dir.read("out"), "a\r\n1\r\n\r\n");
}

TEST(VocList, DictionaryThatFailsLeavesAnExistingTextUntouched) {
    ToolDirectory dir;
    dir.write_dictionary("GOOD.DIC", {{"a", "1"}});
    std::string good = dir.read("GOOD.DIC");
    dir.write("LONG.DIC", good + "x");
    dir.write("SHORT.DIC", good.substr(0, 4045));
    std::string lower = good;
    // Byte 1 is part of what is checked on opening, unlike byte 0, which AnyByteZeroIsAccepted
    // changes.
    lower[1] = 'z';
    dir.write("CASE.DIC", lower);
    dir.write("out", "keep me");
    const struct {
        std::string name;
        std::string message;
    } cases[] = {
        {"MISSING", "Невозможно открыть файл:MISSING.DIC\n"},
        {"LONG", "Ошибочная структура файла:LONG.DIC\n"},
        {"SHORT", "Ошибочная структура файла:SHORT.DIC\n"},
        {"CASE", "Ошибочная структура файла:CASE.DIC\n"},
    };
    for (const auto& c : cases) {
        auto result = dir.run(kVocList, {c.name, "out"});
        EXPECT_EQ(result.exit_code, 1) << c.name;
        EXPECT_EQ(result.output, c.message);
        EXPECT_EQ(dir.read("out"), "keep me") << c.name;
    }
    // Here the dictionary is good and the text cannot be made; the message is the one for a
    // missing dictionary, with the text's name as it was given.
    auto result = dir.run(kVocList, {"GOOD", "no/such/dir/out"});
    EXPECT_EQ(result.exit_code, 1);
    EXPECT_EQ(result.output, "Невозможно открыть файл:no/such/dir/out\n");
}

TEST(VocList, AnyByteZeroIsAccepted) {
    ToolDirectory dir;
    dir.write_dictionary("D.DIC", {{"a", "1"}});
    std::string bytes = dir.read("D.DIC");
    bytes[0] = '\x77';
    dir.write("D.DIC", bytes);
    EXPECT_EQ(dir.run(kVocList, {"D", "out"}).exit_code, 0);
}

TEST(VocList, DamagedRecordsEndWithTheInputOutputErrorAfterTheRecordsSoFar) {
    ToolDirectory dir;
    dir.write_dictionary("GOOD.DIC", {{"a", "1"}, {"b", "2"}});
    // These copies end in the input/output error, which names no file, not in the message about a
    // wrong structure. The older listing is written again for each case and must survive, so a
    // part of the new one may not take its place.
    const std::vector<support::DamagedDictionary> cases =
        support::damaged_copies(dir.read("GOOD.DIC"));
    for (const auto& c : cases) {
        dir.write("DAMAGED.DIC", c.bytes);
        dir.write("out", "an older listing");
        auto result = dir.run(kVocList, {"DAMAGED", "out"});
        EXPECT_EQ(result.exit_code, 1) << c.what;
        EXPECT_EQ(result.output, "Ошибка ввода/вывода\n") << c.what;
        EXPECT_EQ(dir.read("out"), "an older listing") << c.what << ": the earlier text stays";
    }
}

TEST(VocList, FullDiskForTheTextIsReported) {
    ToolDirectory dir;
    std::vector<Entry> entries;
    // Each record lists as 511 bytes, so 300 make 153300, too many to wait in a usual output
    // buffer until the file is closed. Counting from 1000 keeps the headwords equally long.
    for (int i = 0; i < 300; ++i)
        entries.push_back({"w" + std::to_string(1000 + i), std::string(500, 't')});
    dir.write_dictionary("D.DIC", entries);
    // On Linux /dev/full opens like a file and then refuses what is written to it for want of
    // space.
    auto result = dir.run(kVocList, {"D", "/dev/full"});
    if (result.exit_code == 0 && result.output.empty()) GTEST_SKIP() << "no /dev/full";
    EXPECT_EQ(result.exit_code, 1);
    EXPECT_NE(result.output.find("Ошибка ввода/вывода\n"), std::string::npos);
}

TEST(VocList, RefusesATextFileThatIsTheDictionary) {
    ToolDirectory dir;
    dir.write_dictionary("D.DIC", {{"a", "1"}});
    const std::string dictionary = dir.read("D.DIC");
    // A hard link is the same file under another name, so comparing names or full paths would not
    // find it out; writing the text there would destroy the dictionary.
    ASSERT_EQ(link(dir.file("D.DIC").c_str(), dir.file("hard").c_str()), 0);
    for (const std::string text : {"D.DIC", "./D.DIC", "hard"}) {
        auto result = dir.run(kVocList, {"D", text});
        EXPECT_EQ(result.exit_code, 1) << text;
        EXPECT_EQ(result.output, "Текстовый файл совпадает со словарём : " + text + "\n");
        EXPECT_EQ(dir.read("D.DIC"), dictionary) << text << ": the dictionary stays whole";
    }
}

TEST(VocList, ListingBuildsTheSameRecordsAgain) {
    ToolDirectory dir;
    // The source has no empty lines and the listing has one after each record, in the dictionary's
    // order. Equal bytes mean that neither the empty lines nor the order changes what VocMake
    // builds.
    dir.write("src.txt",
              "house\r\n\xa4\xae\xac, \xa7\xa4\xa0\xad\xa8\xa5\r\nCat\r\n\xaa\xae\xe2\r\n"
              "apple\r\n\xef\xa1\xab\xae\xaa\xae\r\n");
    ASSERT_EQ(dir.run(VOCMAKE_PATH, {"src.txt", "ONE"}).exit_code, 0);
    ASSERT_EQ(dir.run(kVocList, {"ONE", "listed.txt"}).exit_code, 0);
    ASSERT_EQ(dir.run(VOCMAKE_PATH, {"listed.txt", "TWO"}).exit_code, 0);
    EXPECT_EQ(dir.read("ONE.DIC"), dir.read("TWO.DIC"));
}

// On a terminal the count overwrites itself on one line, which ends when the listing ends.
TEST(VocList, CountsTheRecordsOnlyOnATerminal) {
    ToolDirectory dir;
    dir.write_dictionary("D.DIC", {{"a", "1"}, {"b", "2"}});
    EXPECT_EQ(support::run_on_terminal(kVocList, {"D", "out"}, dir.path()), counter(2) + "\r\n");
    EXPECT_EQ(dir.read("out"), "a\r\n1\r\n\r\nb\r\n2\r\n\r\n");
}

// The listing in UTF-8 with LF, as Linux editors keep it, builds the same dictionary again: every
// CP866 character as the character it shows, control bytes as they are.
TEST(VocList, Utf8ListingBuildsTheSameDictionaryAgain) {
    ToolDirectory dir;
    // The bytes go beyond the plain letters: both cases of Ё, two drawing characters, the no-break
    // space 0xFF, a tab and the control byte 1.
    dir.write("src.txt", "house\r\n\xa4\xae\xac, \xa7\xa4\xa0\xad\xa8\xa5\r\n"
                         "\xf0\xab\xaa\xa0\r\n\xb0\xce\xff\t\x01 \xf1\r\napple\r\nq\r\n");
    ASSERT_EQ(dir.run(VOCMAKE_PATH, {"src.txt", "ONE"}).exit_code, 0);
    ASSERT_EQ(dir.run(kVocList, {"--utf8", "ONE", "listed.txt"}).exit_code, 0);
    EXPECT_EQ(dir.read("listed.txt"),
              "apple\nq\n\nhouse\nдом, здание\n\nЁлка\n░╬\u00a0\t\x01 ё\n\n");
    // VocMake is given no option for the encoding and has to see for itself that this text is
    // UTF-8.
    ASSERT_EQ(dir.run(VOCMAKE_PATH, {"listed.txt", "TWO"}).exit_code, 0);
    EXPECT_EQ(dir.read("ONE.DIC"), dir.read("TWO.DIC"));
}

} // namespace
