// VocMake run as a program: its files, messages and exit codes.
#include "dictionary/dictionary_file.h"
#include "dictionary/format.h"
#include "tests/dictionary/tool_files.h"
#include "tests/dictionary/worked_example.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <iterator>
#include <string>

namespace {

using dictionary::testing::Entry;
using dictionary::testing::header_of;
using dictionary::testing::headwords;
using dictionary::testing::read_dictionary_file;
using dictionary::testing::text_of;
using dictionary::testing::ToolDirectory;
using dictionary::testing::utf8;

const std::string kVocMake = VOCMAKE_PATH;
const std::string kBanner = "VocMake - построение словаря ZANT 3.2\n";
// No run may leave a file of this name behind, and one that was there before must survive. The
// name has a dot, so when it is given as the dictionary's name no extension is added.
const std::string kWorkFile = "TEMPXYZ0.$$$";

// The whole output of a run that skips no character. Tests compare it for equality, so any extra
// line, such as a skipped character's, fails them.
std::string console_of_success(unsigned count) {
    return kBanner + "Анализ исходного текста ...\nСортировака ...\n" +
           "Конец сортировки. Отсортировано элементов - " + std::to_string(count) + "\nOk\n";
}

// A source of n distinct headwords w00000 ... in descending order, each with translation tN.
std::string numbered_source(unsigned n) {
    std::string text;
    // The test comes before the decrement, so i runs from n - 1 down to 0 and n = 0 gives an empty
    // source. For n = 3 the headwords are w00002, w00001, w00000, so the sort has to reverse them.
    for (unsigned i = n; i-- > 0;) {
        char line[40];
        // Five digits with leading zeros make byte order the same as number order up to 99999. The
        // translation has no leading zeros, so the size of a record depends on its number.
        std::snprintf(line, sizeof line, "w%05u\r\nt%u\r\n", i, i);
        text += line;
    }
    return text;
}

TEST(VocMake, WorkedExampleByteForByte) {
    ToolDirectory dir;
    dir.write("src.txt", "cat\r\n" + dictionary::testing::kCatTranslation + "\r\ndog\r\n" +
                             dictionary::testing::kDogTranslation + "\r\n");
    auto result = dir.run(kVocMake, {"src.txt", "EX"});
    EXPECT_EQ(result.exit_code, 0);
    EXPECT_EQ(result.output, console_of_success(2));
    std::vector<uint8_t> expected = dictionary::testing::worked_example();
    std::vector<uint8_t> got = dir.read_bytes("EX.DIC");
    // The sizes must agree first, as the loop indexes both vectors by the expected size.
    ASSERT_EQ(got.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        // The title bytes that this helper picks out are left out of the comparison, so a
        // difference there does not fail the test; every other byte must match.
        if (!dictionary::testing::is_uninterpreted_title_byte(i)) {
            ASSERT_EQ(got[i], expected[i]) << "offset " << i;
        }
    }
    EXPECT_FALSE(dir.exists(kWorkFile)) << "the work file is deleted after a run";
}

TEST(VocMake, UsageAfterTheBannerWithTooFewArguments) {
    // No argument at all, then a source without a dictionary: both stop before any work and print
    // the same usage text.
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{}, std::vector<std::string>{"src.txt"}}) {
        ToolDirectory dir;
        auto result = dir.run(kVocMake, arguments);
        EXPECT_EQ(result.exit_code, 1);
        EXPECT_EQ(result.output, kBanner + "Формат : VocMake исходный_файл  словарь  "
                                           "[загаловок1]  [загаловок2]\n");
        EXPECT_FALSE(dir.exists(kWorkFile));
    }
}

// The point of failure shows in the output. A source that is not there is reported before the
// analysis line, while a headword with only blank lines after it is found during the analysis.
TEST(VocMake, FailureMessages) {
    const struct {
        const char* what;
        std::string source;
        std::string output_tail;
    } cases[] = {
        {"missing source", "", "Файл не найден : missing.txt\n"},
        {"headword without translation", "cat\r\n\r\n  \r\n",
         "Анализ исходного текста ...\nОшибочная структура входного файла\n"},
    };
    for (const auto& c : cases) {
        ToolDirectory dir;
        // An empty source field means that no file is written, so the program gets a name that
        // does not exist in its directory.
        std::string name = c.source.empty() ? "missing.txt" : "src.txt";
        if (!c.source.empty()) dir.write(name, c.source);
        auto result = dir.run(kVocMake, {name, "OUT"});
        EXPECT_EQ(result.exit_code, 1) << c.what;
        EXPECT_EQ(result.output, kBanner + c.output_tail) << c.what;
        EXPECT_FALSE(dir.exists("OUT.DIC")) << c.what;
    }
}

TEST(VocMake, EmptySourceGivesTheEmptyDictionary) {
    // Three ways to have no entries: no bytes, only blank lines, and a Ctrl-Z (0x1A) in front,
    // which ends the text before "cat" is read. The last literal is in two pieces because the "ca"
    // of "cat" would otherwise be read as more hex digits of the escape.
    for (const std::string source : {"", "\r\n   \r\n\r\n",
                                     "\x1a"
                                     "cat\r\ncot\r\n"}) {
        ToolDirectory dir;
        dir.write("src.txt", source);
        auto result = dir.run(kVocMake, {"src.txt", "E.DIC"});
        EXPECT_EQ(result.exit_code, 0);
        EXPECT_EQ(result.output, console_of_success(0));
        // With no records the file is the header alone, so 4046 is also the offset of the first
        // record in any other dictionary.
        ASSERT_EQ(dir.read_bytes("E.DIC").size(), 4046u);
        auto header = header_of(dir, "E.DIC");
        EXPECT_EQ(header.record_count.get(), 0);
        EXPECT_EQ(header.index_step.get(), 0);
        // The column is two wider than the longest headword: 0 + 2 here, and 6 + 2 = 8 for the
        // numbered sources.
        EXPECT_EQ(header.column_width.get(), 2);
        EXPECT_EQ(header.file_size.get(), 4046u);
        for (const auto& entry : header.index) {
            EXPECT_EQ(entry.offset.get(), 0u);
            // Index keys are stored with their bits inverted: 0xDF is the inverse of 0x20, so an
            // unused entry holds four spaces.
            EXPECT_EQ(std::memcmp(entry.key, "\xdf\xdf\xdf\xdf", 4), 0);
        }
    }
}

TEST(VocMake, RecordsInSortKeyOrderWithTheirOwnCase) {
    ToolDirectory dir;
    // зебра, Ёж, арбуз, Яблоко, zoo, Apple, apples, ёлка, ░ (the light shade sorts as Р)
    dir.write("src.txt",
              "\xa7\xa5\xa1\xe0\xa0\r\nz\r\n\xf0\xa6\r\ne\r\n\xa0\xe0\xa1\xe3\xa7\r\na\r\n"
              "\x9f\xa1\xab\xae\xaa\xae\r\ny\r\nzoo\r\nz\r\nApple\r\na\r\napples\r\nb\r\n"
              "\xf1\xab\xaa\xa0\r\nf\r\n\xb0\r\ns\r\n");
    auto result = dir.run(kVocMake, {"src.txt", "S"});
    ASSERT_EQ(result.exit_code, 0);
    const std::vector<std::string> words = headwords(read_dictionary_file(dir.file("S.DIC")));
    // Keys are compared after folding to upper case, but the records keep the bytes of the source.
    // The first letter of the fourth word, 0xA0, folds to 0x80 and so comes before 0x9F, though
    // the raw bytes stand the other way round. Ё (0xF0) lies outside the run of the other
    // capitals, 0x80 to 0x9F, so both words with it come last.
    const std::vector<std::string> expected = {"Apple",
                                               "apples",
                                               "zoo",
                                               "\xa0\xe0\xa1\xe3\xa7",
                                               "\xa7\xa5\xa1\xe0\xa0",
                                               "\xb0",
                                               "\x9f\xa1\xab\xae\xaa\xae",
                                               "\xf0\xa6",
                                               "\xf1\xab\xaa\xa0"};
    EXPECT_EQ(words, expected);
}

// Long headwords that share long beginnings and differ anywhere up to the fortieth character,
// in letters above 0x7F too: the records stand in sort key order.
TEST(VocMake, LongHeadwordsInSortKeyOrder) {
    const char letters[] = {'a', 'B', 'z', ' ', '\x80', '\xa0', '\xaf', '\xe0', '\xef', '\xb0'};
    // The fixed seed makes the same 400 words on every run. The multiplication wraps modulo 2^32,
    // which is defined for unsigned numbers.
    uint32_t random = 7;
    std::string source;
    for (int n = 0; n < 400; ++n) {
        std::string word = "Abcdefghijklmnop";
        random = random * 1103515245u + 12345u;
        // The remainder is 0 to 32, so lengths run from 8 to 40. Below 16 the common beginning is
        // cut, above it the word is filled with q.
        word.resize(8 + (random >> 8) % 33, 'q');
        for (int changes = 0; changes < 3; ++changes) {
            random = random * 1103515245u + 12345u;
            // The three changes may fall on one place or write the letter already there, so words
            // can differ in fewer than three places or only in case.
            word[(random >> 8) % word.size()] = letters[(random >> 16) % sizeof letters];
        }
        // Spaces at the ends of a line are not part of a headword, so a space put there by chance
        // is replaced. Otherwise the word read would be shorter than the word made here.
        word.front() = word.front() == ' ' ? 'x' : word.front();
        word.back() = word.back() == ' ' ? 'y' : word.back();
        source += word + "\r\n" + std::to_string(n) + "\r\n";
    }
    ToolDirectory dir;
    dir.write("src.txt", source);
    ASSERT_EQ(dir.run(kVocMake, {"src.txt", "S"}).exit_code, 0);
    auto entries = read_dictionary_file(dir.file("S.DIC"));
    ASSERT_EQ(entries.size(), 400u);
    // The key is made again from the headword read back, with the dictionary's own functions, so
    // the test needs no folding rules of its own.
    auto key_of = [](const std::string& word) {
        dictionary::Headword headword;
        headword.assign(reinterpret_cast<const uint8_t*>(word.data()), word.size());
        return dictionary::make_sort_key(headword);
    };
    // Neighbours in order prove the whole file in order. Equal keys are allowed, since two of the
    // words may fold to the same key.
    for (size_t i = 1; i < entries.size(); ++i)
        EXPECT_LE(
            dictionary::compare_sort_keys(key_of(entries[i - 1].first), key_of(entries[i].first)),
            0)
            << "record " << i;
}

TEST(VocMake, EqualKeysStandInThePivotOrderEveryRun) {
    // Traced by hand through the quicksort: the two, then three, equal keys come out reversed.
    const struct {
        std::string source;
        std::vector<std::string> order;
    } cases[] = {
        {"cat\r\n1\r\nCat\r\n2\r\n", {"Cat", "cat"}},
        {"cat\r\n1\r\nCat\r\n2\r\nCAT\r\n3\r\n", {"CAT", "Cat", "cat"}},
    };
    // Building twice from one source shows that the order of equal keys depends on the source
    // alone. The expected order pins it further: cat, Cat, CAT comes out as CAT, Cat, cat.
    for (const auto& c : cases) {
        ToolDirectory dir;
        dir.write("src.txt", c.source);
        ASSERT_EQ(dir.run(kVocMake, {"src.txt", "A"}).exit_code, 0);
        ASSERT_EQ(dir.run(kVocMake, {"src.txt", "B"}).exit_code, 0);
        EXPECT_EQ(headwords(read_dictionary_file(dir.file("A.DIC"))), c.order);
        EXPECT_EQ(dir.read("A.DIC"), dir.read("B.DIC")) << "same source, same file";
    }
}

TEST(VocMake, ManyEqualKeysAllStayAndRepeatByteForByte) {
    std::string source;
    // Both spellings fold to one key, so all 2000 comparisons of keys are ties. The translation is
    // the entry's number in the source, the only thing that tells the records apart afterwards.
    for (int i = 0; i < 2000; ++i)
        source += std::string(i % 2 ? "Word" : "word") + "\r\n" + std::to_string(i) + "\r\n";
    ToolDirectory dir;
    dir.write("src.txt", source);
    ASSERT_EQ(dir.run(kVocMake, {"src.txt", "A"}).exit_code, 0);
    ASSERT_EQ(dir.run(kVocMake, {"src.txt", "B"}).exit_code, 0);
    EXPECT_EQ(dir.read("A.DIC"), dir.read("B.DIC"));
    auto entries = read_dictionary_file(dir.file("A.DIC"));
    ASSERT_EQ(entries.size(), 2000u);
    std::vector<bool> seen(2000);
    for (const Entry& e : entries)
        seen[std::stoul(e.second)] = true;
    // There are 2000 records and 2000 different numbers among them, so none was lost and none
    // written twice.
    EXPECT_EQ(std::count(seen.begin(), seen.end(), true), 2000);
}

TEST(VocMake, IndexOfFiveHundredAndOneEntries) {
    ToolDirectory dir;
    dir.write("src.txt", numbered_source(501));
    ASSERT_EQ(dir.run(kVocMake, {"src.txt", "N"}).exit_code, 0);
    auto header = header_of(dir, "N.DIC");
    // With step 2 the index points at records 0, 2, ... 500. That makes 251 entries, so index[250]
    // is the last in use and index[251] must be zero.
    EXPECT_EQ(header.index_step.get(), 2);
    EXPECT_EQ(header.column_width.get(), 8);
    std::vector<uint8_t> bytes = dir.read_bytes("N.DIC");
    // Record k is 3 + 6 + the length of "tk".
    uint32_t position = 4046;
    // Follows the offsets by adding up record sizes. Records 0 and 1 take 3 + 6 + 2 = 11 bytes
    // each, so record 2, the second index entry, starts at 4046 + 22 = 4068.
    for (unsigned k = 0; k < 501; ++k) {
        if (k % 2 == 0) {
            const auto& entry = header.index[k / 2];
            EXPECT_EQ(entry.offset.get(), position) << k;
            // Inverting the stored byte gives the folded letter, so a headword that begins with w
            // has W in the index.
            EXPECT_EQ(uint8_t(~entry.key[0]), 'W');
        }
        position += 3 + 6 + 1 + uint32_t(std::to_string(k).size());
    }
    EXPECT_EQ(header.index[251].offset.get(), 0u) << "entry 252 is not used";
    // After the last record the sum is the size of the file: nothing follows the records.
    EXPECT_EQ(bytes.size(), position);
}

TEST(VocMake, LargestDictionaryAndOneEntryTooMany) {
    ToolDirectory dir;
    // 65535 is the largest 16-bit number, and one entry more must be refused. Both sources come in
    // descending order, so each has to be fully reordered.
    dir.write("full.txt", numbered_source(65535));
    auto result = dir.run(kVocMake, {"full.txt", "FULL"});
    ASSERT_EQ(result.exit_code, 0);
    EXPECT_EQ(result.output, console_of_success(65535));
    auto header = header_of(dir, "FULL.DIC");
    EXPECT_EQ(header.record_count.get(), 65535);
    // Index entry i points at record 132 * i. Entry 496 gives 65472, still a record; entry 497
    // would give 65604, past the last one, 65534.
    EXPECT_EQ(header.index_step.get(), 132);
    EXPECT_NE(header.index[496].offset.get(), 0u) << "entry 497 is used";
    EXPECT_EQ(header.index[497].offset.get(), 0u) << "entry 498 is not";
    auto entries = read_dictionary_file(dir.file("FULL.DIC"));
    ASSERT_EQ(entries.size(), 65535u);
    EXPECT_EQ(entries.front().first, "w00000");
    EXPECT_EQ(entries.back().first, "w65534");

    dir.write("over.txt", numbered_source(65536));
    result = dir.run(kVocMake, {"over.txt", "OVER"});
    // The refusal comes after the sorting line and before the dictionary is made, so no OVER.DIC
    // may be left.
    EXPECT_EQ(result.exit_code, 1);
    EXPECT_EQ(result.output, kBanner + "Анализ исходного текста ...\nСортировака ...\n"
                                       "Слишком много строк для сортировки\n");
    EXPECT_FALSE(dir.exists("OVER.DIC"));
    // The braces make a default directory_iterator, which is the end of any directory, so the
    // distance is the number of files.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 3)
        << "the two sources and FULL.DIC: the work file goes with the run, however it ends";
}

// A title gets a space on each side and is then cut to its field, 10 bytes for the first and 15
// for the second. "123456789" with both spaces is 11 bytes, so it loses the closing one. A title
// that is not given has a default, a third is ignored, and one in UTF-8 is stored as CP866, the
// same as if given in CP866 bytes.
TEST(VocMake, TitlesFromTheCommandLine) {
    const struct {
        std::vector<std::string> titles;
        std::string title1;
        std::string title2;
    } cases[] = {
        {{}, " \x8f\xe0\xa8\xa7\xad\xa0\xaa ", " \x8a\xae\xac\xac\xa5\xad\xe2\xa0\xe0\xa8\xa9 "},
        {{"Word"}, " Word ", " \x8a\xae\xac\xac\xa5\xad\xe2\xa0\xe0\xa8\xa9 "},
        {{"123456789012", "Text"}, " 123456789", " Text "},
        {{"123456789", "123456789012345678"}, " 123456789", " 12345678901234"},
        {{"Слово", "Перевод"}, " \x91\xab\xae\xa2\xae ", " \x8f\xa5\xe0\xa5\xa2\xae\xa4 "},
        {{"\x91\xab\xae\xa2\xae"},
         " \x91\xab\xae\xa2\xae ",
         " \x8a\xae\xac\xac\xa5\xad\xe2\xa0\xe0\xa8\xa9 "},
        {{"a", "b", "ignored"}, " a ", " b "},
    };
    for (const auto& c : cases) {
        ToolDirectory dir;
        dir.write("src.txt", "cat\r\ncot\r\n");
        std::vector<std::string> arguments = {"src.txt", "T"};
        arguments.insert(arguments.end(), c.titles.begin(), c.titles.end());
        ASSERT_EQ(dir.run(kVocMake, arguments).exit_code, 0);
        auto header = header_of(dir, "T.DIC");
        EXPECT_EQ(text_of(header.title1), c.title1);
        EXPECT_EQ(text_of(header.title2), c.title2);
    }
}

// The work file has a name of its own, gone once it is made: a file of the old work file's name
// is the user's like any other.
TEST(VocMake, ReplacesAnExistingDictionaryAndLeavesAFileOfTheOldWorkName) {
    ToolDirectory dir;
    // The old file is longer than the new one, which takes 4046 + 3 + 3 + 3 = 4055 bytes.
    dir.write("OUT.DIC", std::string(10000, 'x'));
    dir.write(kWorkFile, std::string(10000, 'y'));
    dir.write("src.txt", "cat\r\ncot\r\n");
    ASSERT_EQ(dir.run(kVocMake, {"src.txt", "OUT"}).exit_code, 0);
    EXPECT_EQ(read_dictionary_file(dir.file("OUT.DIC")), (std::vector<Entry>{{"cat", "cot"}}));
    EXPECT_EQ(dir.read(kWorkFile), std::string(10000, 'y'));
    // Named as the dictionary, the same file is replaced like any other. The directory then holds
    // the source and two dictionaries.
    ASSERT_EQ(dir.run(kVocMake, {"src.txt", kWorkFile}).exit_code, 0);
    EXPECT_EQ(read_dictionary_file(dir.file(kWorkFile)), (std::vector<Entry>{{"cat", "cot"}}));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 3);
}

TEST(VocMake, DictionaryNameGetsTheExtensionOnlyWithoutAnyDot) {
    const struct {
        // "WORDS." shows that a dot with nothing after it is enough to keep the name as given.
        std::string given;
        std::string written;
    } cases[] = {{"WORDS", "WORDS.DIC"}, {"WORDS.", "WORDS."}, {"words.bin", "words.bin"}};
    for (const auto& c : cases) {
        ToolDirectory dir;
        dir.write("src.txt", "cat\r\ncot\r\n");
        ASSERT_EQ(dir.run(kVocMake, {"src.txt", c.given}).exit_code, 0);
        EXPECT_TRUE(dir.exists(c.written)) << c.given;
    }
}

TEST(VocMake, DictionaryThatCannotBeMadeIsReported) {
    ToolDirectory dir;
    dir.write("src.txt", "cat\r\ncot\r\n");
    // The name has no dot, so the message shows it with .DIC added. It comes after the sorting
    // line because the dictionary is opened only once the sort is done.
    auto result = dir.run(kVocMake, {"src.txt", "no/such/dir/X"});
    EXPECT_EQ(result.exit_code, 1);
    EXPECT_EQ(result.output, kBanner + "Анализ исходного текста ...\nСортировака ...\n"
                                       "Невозможно открыть файл : no/such/dir/X.DIC\n");
}

TEST(VocMake, RefusesADictionaryThatIsItsSource) {
    const std::string source = "cat\r\ncot\r\n";
    const struct {
        std::string dictionary;
        std::string message;
    } cases[] = {
        {"src.txt", "Словарь совпадает с исходным файлом : src.txt\n"},
        {"./src.txt", "Словарь совпадает с исходным файлом : ./src.txt\n"},
    };
    for (const auto& c : cases) {
        ToolDirectory dir;
        dir.write("src.txt", source);
        auto result = dir.run(kVocMake, {"src.txt", c.dictionary});
        EXPECT_EQ(result.exit_code, 1) << c.dictionary;
        EXPECT_EQ(result.output,
                  kBanner + "Анализ исходного текста ...\nСортировака ...\n" + c.message);
        // Opening the dictionary for writing would empty the source, so the refusal has to come
        // before that.
        EXPECT_EQ(dir.read("src.txt"), source) << "the source text stays whole";
    }
}

// The work file pads every translation to the longest; what comes back is the translation as
// read, long runs of inner spaces and a tab at its end included, whatever its length.
TEST(VocMake, TranslationsComeBackWithoutTheirPadding) {
    std::vector<Entry> expected = {{"only", "q"}}; // first in order, last in the source
    std::string source;
    // The lengths lie on and beside multiples of 32, up to 512, and so do most of the gaps.
    for (size_t length : {1, 2, 31, 32, 33, 63, 64, 65, 100, 480, 481, 511, 512}) {
        for (size_t gap : {0, 1, 31, 32, 33, 64}) {
            // The text needs its first and last byte besides the gap. Length 1 therefore gives no
            // entry in this loop; the translation "q" covers it.
            if (gap + 2 > length) continue;
            std::string text(1, 'x');
            text.append(gap, ' ');
            // Fills the text up to its length. Length 33 with gap 31 is x, 31 spaces, no y and a
            // tab; with gap 0 it is x, 31 y and a tab.
            text.append(length - gap - 2, 'y');
            text.push_back(length % 2 ? '\t' : 'z');
            char word[16];
            // The leading zeros make the sort order the order of these loops, so expected can be
            // filled as the words are made.
            std::snprintf(word, sizeof word, "w%03zu_%02zu", length, gap);
            source += std::string(word) + "\r\n" + text + "\r\n";
            expected.push_back({word, text});
        }
    }
    source += "only\r\nq\r\n";
    ToolDirectory dir;
    dir.write("src.txt", source);
    ASSERT_EQ(dir.run(kVocMake, {"src.txt", "P"}).exit_code, 0);
    EXPECT_EQ(read_dictionary_file(dir.file("P.DIC")), expected);
}

TEST(VocMake, SortsAndMeasuresASmallSource) {
    ToolDirectory dir;
    dir.write("src.txt", "b\r\n2\r\na\r\n1\r\nc\r\n3 three\r\n");
    ASSERT_EQ(dir.run(kVocMake, {"src.txt", "X"}).exit_code, 0);
    auto entries = read_dictionary_file(dir.file("X.DIC"));
    EXPECT_EQ(entries, (std::vector<Entry>{{"a", "1"}, {"b", "2"}, {"c", "3 three"}}));
    auto header = header_of(dir, "X.DIC");
    // The width follows the longest headword, 1 + 2 = 3, and not the longer translation "3 three".
    EXPECT_EQ(header.column_width.get(), 3);
    EXPECT_EQ(header.eof_mark, 0x1A);
}

// One text as DOS keeps it (CP866, CR LF), with LF alone, and in UTF-8 with either line end:
// one dictionary, byte for byte.
TEST(VocMake, EveryFormOfOneTextBuildsOneDictionary) {
    const std::string forms[] = {
        "house\r\n\xa4\xae\xac\r\n\r\ncat\r\n\xaa\xae\xe2\r\n",
        "house\n\xa4\xae\xac\n\ncat\n\xaa\xae\xe2\n",
        "house\nдом\n\ncat\nкот\n",
        "house\r\nдом\r\n\r\ncat\r\nкот\r\n",
    };
    ToolDirectory dir;
    dir.write("src.txt", forms[0]);
    // The form that needs no conversion gives the dictionary the others are measured against. Its
    // contents are checked first, so that four equal but wrong files cannot pass.
    ASSERT_EQ(dir.run(kVocMake, {"src.txt", "DOS"}).exit_code, 0);
    EXPECT_EQ(read_dictionary_file(dir.file("DOS.DIC")),
              (std::vector<Entry>{{"cat", "\xaa\xae\xe2"}, {"house", "\xa4\xae\xac"}}));
    for (const std::string& form : forms) {
        dir.write("src.txt", form);
        auto result = dir.run(kVocMake, {"src.txt", "OUT"});
        // The plain success output also shows that no character was skipped in any form.
        EXPECT_EQ(result.output, console_of_success(2)) << form;
        EXPECT_EQ(dir.read("OUT.DIC"), dir.read("DOS.DIC")) << form;
    }
}

TEST(VocMake, NamesEachCharacterCp866LacksWithItsLine) {
    ToolDirectory dir;
    dir.write("src.txt", "euro\nевро €\nsmile\n😀 улыбка\n");
    auto result = dir.run(kVocMake, {"src.txt", "OUT"});
    // A skipped character is only reported: the run goes on, builds the dictionary and ends with
    // 0. The reports stand between the analysis and the sorting lines.
    EXPECT_EQ(result.exit_code, 0);
    EXPECT_EQ(result.output, kBanner +
                                 "Анализ исходного текста ...\n"
                                 "Строка 2 : пропущен символ, которого нет в CP866 : U+20AC €\n"
                                 "Строка 4 : пропущен символ, которого нет в CP866 : U+1F600 😀\n"
                                 "Сортировака ...\n"
                                 "Конец сортировки. Отсортировано элементов - 2\nOk\n");
    // Dropping the character leaves a space at the end of the first translation and at the start
    // of the second. Neither is in the dictionary, as the spaces at a line's ends are cut after
    // the conversion.
    EXPECT_EQ(
        read_dictionary_file(dir.file("OUT.DIC")),
        (std::vector<Entry>{{"euro", "\xa5\xa2\xe0\xae"}, {"smile", "\xe3\xab\xeb\xa1\xaa\xa0"}}));
}

} // namespace
