/*
 * Reads small dictd databases, an index plus a plain or dictzip data file, and compares the
 * entries or the error text. Most tests let make_dictd build a database from kSource under the
 * fixture's base path, and the damage tests then overwrite one of its files. Entries arrive
 * through a callback and are collected into a vector, while failures arrive as ImportError and are
 * turned into a string. Two plain tables cover the number format and the names of the entries that
 * describe the database itself.
 */
#include "importer/dictd_reader.h"
#include "tests/support/process.h"
#include "tests/support/temp_folder.h"

#include "importer/import_error.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <vector>

namespace importer {
namespace {

using test::read_file;
using test::write_file;

// Each digit carries six bits, the most significant first. In Cp0 the digits are 2, 41 and 52,
// which gives 8192 + 2624 + 52 = 10868. Ten digits fill 60 bits, the longest number accepted here.
TEST(DictdNumber, ReadsDictdsBase64) {
    const std::pair<const char*, std::uint64_t> cases[] = {
        {"A", 0},      {"B", 1},
        {"/", 63},     {"BA", 64},
        {"BAA", 4096}, {"Cp0", 2 * 4096 + 41 * 64 + 52},
        {"+", 62},     {"//////////", (1ull << 60) - 1}};
    for (const auto& [digits, value] : cases)
        EXPECT_EQ(decode_dictd_number(digits), value) << digits;
    // An empty field and characters outside the alphabet are refused. The eleven A digits would
    // add up to zero, so it is their count that rules them out and not the value.
    for (const char* bad : {"", "A=", "a b", "-", "AAAAAAAAAAA"}) {
        EXPECT_FALSE(decode_dictd_number(bad)) << bad;
    }
}

// The names occur with hyphens and without, as dictfmt may strip punctuation from the index. The
// match has to begin at the start of the word, and a leading 00 is not enough: 007 is an ordinary
// headword.
TEST(DictdInformation, KnowsTheDatabasesEntriesAboutItself) {
    for (const char* info : {"00-database-info", "00-database-short", "00databaseinfo",
                             "00databaseutf8", "00databasealphabet"}) {
        EXPECT_TRUE(is_dictd_information(info)) << info;
    }
    for (const char* word : {"00", "007", "database", "00-data", "a00databaseinfo"}) {
        EXPECT_FALSE(is_dictd_information(word)) << word;
    }
}

// The callback is lent each entry by reference, so the entries are copied to outlive the call. An
// ImportError passes through and the entries gathered so far are lost.
std::vector<RawEntry> read_all(const DictdFiles& files) {
    std::vector<RawEntry> entries;
    read_dictd(files, [&](const RawEntry& entry) { entries.push_back(entry); });
    return entries;
}

// Returns a text even when nothing is thrown, so that a missing error shows up as a readable
// mismatch. Exceptions of other types are not caught here and fail the test.
std::string error_of(const DictdFiles& files) {
    try {
        read_all(files);
    } catch (const ImportError& error) {
        return error.what();
    }
    return "no error";
}

// Input for make_dictd: a headword between colons, its definition indented below. AT&T is there
// because its index form, att, differs from it by more than case.
constexpr std::string_view kSource = ":Apple:\n"
                                     "  яблоко\n"
                                     ":AT&T:\n"
                                     "  компания\n"
                                     ":zebra:\n"
                                     "  зебра\n";

// GoogleTest builds a new fixture for each test, so the files one test damages are never seen by
// another.
class DictdReader : public testing::Test {
  protected:
    support::TempFolder folder;
    // The common path without a suffix; the tests add .index, .dict or .dict.dz. It must be
    // declared after folder, because members are initialised in the order of their declaration.
    std::string base = folder.file("words");
};

TEST_F(DictdReader, HandsOnEveryIndexLineInIndexOrder) {
    // A fatal failure inside a helper returns from the helper alone. The wrapper stops the test as
    // well, which would otherwise go on to read files that were not made.
    ASSERT_NO_FATAL_FAILURE(test::make_dictd(base, kSource));
    const std::vector<RawEntry> entries = read_all({base + ".index", base + ".dict"});
    std::vector<std::u32string> words;
    std::vector<bool> information;
    for (const RawEntry& entry : entries) {
        words.push_back(entry.headword);
        information.push_back(entry.information);
        EXPECT_TRUE(entry.headword_is_search_key);
    }
    // dictfmt writes its own entries first and keeps only letters, digits and spaces, in lower
    // case, in the index.
    const std::vector<std::u32string> expected = {U"00databasealphabet",
                                                  U"00databasedictfmt1130",
                                                  U"00databaseinfo",
                                                  U"00databaseshort",
                                                  U"00databaseurl",
                                                  U"00databaseutf8",
                                                  U"apple",
                                                  U"att",
                                                  U"zebra"};
    EXPECT_EQ(words, expected);
    EXPECT_EQ(information,
              std::vector<bool>({true, true, true, true, true, true, false, false, false}));
    // Six information entries come first, so 6 is the first word of kSource. The definition keeps
    // the spelling Apple, which the index has lost.
    EXPECT_EQ(entries[6].definition, U"Apple\n\n  яблоко\n");
    EXPECT_EQ(entries[8].definition, U"zebra\n\n  зебра\n");
}

TEST_F(DictdReader, ReadsTheDictzipFileAsThePlainOne) {
    ASSERT_NO_FATAL_FAILURE(test::make_dictd(base, kSource));
    const std::vector<RawEntry> plain = read_all({base + ".index", base + ".dict"});
    // The same data compressed: a second run of dictfmt could stamp another second into it.
    const support::ProcessResult zip =
        support::run_process("dictzip", {"-k", base + ".dict"}, {.with_errors = true});
    ASSERT_EQ(zip.exit_code, 0) << zip.output;
    const std::vector<RawEntry> compressed = read_all({base + ".index", base + ".dict.dz"});
    ASSERT_EQ(plain.size(), compressed.size());
    // The headwords come from the same index in both runs, so the definitions are what can differ.
    for (size_t i = 0; i < plain.size(); ++i) {
        EXPECT_EQ(plain[i].definition, compressed[i].definition) << i;
    }
}

TEST_F(DictdReader, TakesTheOriginalHeadwordOfAFourColumnIndex) {
    ASSERT_NO_FATAL_FAILURE(test::make_dictd(base, kSource, false, "--utf8 --index-keep-orig"));
    const std::vector<RawEntry> entries = read_all({base + ".index", base + ".dict"});
    ASSERT_EQ(entries.size(), 9u);
    EXPECT_EQ(entries[6].headword, U"Apple");
    // The fourth column holds the word as the dictionary spells it, so the headword no longer
    // counts as a mere search key.
    EXPECT_FALSE(entries[6].headword_is_search_key);
    EXPECT_EQ(entries[7].headword, U"AT&T");
    EXPECT_EQ(entries[8].headword, U"zebra") << "an unchanged headword gets no fourth column";
}

TEST_F(DictdReader, AcceptsAnIndexWithCarriageReturns) {
    write_file(base + ".dict", "one\nодин\n");
    // The entry starts at A = 0 and is N = 13 bytes long: four for the first line with its line
    // feed, eight for the Cyrillic word in UTF-8 and one for the last line feed. A carriage return
    // left on the length field would make it an invalid number.
    write_file(base + ".index", "one\tA\tN\r\n");
    const std::vector<RawEntry> entries = read_all({base + ".index", base + ".dict"});
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].definition, U"one\nодин\n");
}

TEST_F(DictdReader, AnEmptyIndexHasNoEntries) {
    write_file(base + ".dict", "");
    write_file(base + ".index", "");
    EXPECT_TRUE(read_all({base + ".index", base + ".dict"}).empty());
}

struct DamageCase {
    std::string index; // replaces the index
    // The message up to the file name, which the test appends because the folder differs from run
    // to run.
    std::string message_start;
    const char* what;
};

TEST_F(DictdReader, DamagedInputGivesAClearMessage) {
    ASSERT_NO_FATAL_FAILURE(test::make_dictd(base, kSource));
    // The intact index has nine lines, six of them dictfmt's own. A line appended to it is
    // therefore record 10, and a cut at its end hits record 9.
    const std::string index = read_file(base + ".index");
    const std::string dict_size_digits = "B" + std::string(3, 'A'); // 64^3, past the small file
    // The missing line end is what marks a file as cut: the same two fields are reported as a cut
    // file without a line feed and as a wrong structure with one. Offset and length are each tried
    // past the end of the data.
    const DamageCase cases[] = {
        {index.substr(0, index.size() - 3),
         "Запись 9. Файл оборван : ", "index cut in its last line"},
        {index + "extra\tA", "Запись 10. Файл оборван : ", "a last line without its end"},
        {index + "extra\t" + dict_size_digits + "\tB\n",
         "Запись 10. Статья за концом файла : ", "offset past the end"},
        {index + "extra\tA\t" + dict_size_digits + "\n",
         "Запись 10. Статья за концом файла : ", "length past the end"},
        {index + "extra\tA!\tB\n", "Запись 10. Ошибочная структура файла : ", "not base64"},
        {index + "extra\tA\n", "Запись 10. Ошибочная структура файла : ", "field missing"},
        {index + "extra\tA\tB\tC\tD\n", "Запись 10. Ошибочная структура файла : ", "five fields"},
        {index + "\tA\tB\n", "Запись 10. Ошибочная структура файла : ", "empty headword"},
        {index + "\n", "Запись 10. Ошибочная структура файла : ", "empty line"},
    };
    for (const DamageCase& c : cases) {
        write_file(base + ".index", c.index);
        const std::string message = error_of({base + ".index", base + ".dict"});
        // Messages about a range past the end name the data file, the others name the index. The
        // word searched for occurs in the first kind alone.
        const bool about_data = c.message_start.find("концом") != std::string::npos;
        EXPECT_EQ(message, c.message_start + base + (about_data ? ".dict" : ".index")) << c.what;
    }
}

TEST_F(DictdReader, ABrokenDictzipFileGivesAClearMessage) {
    ASSERT_NO_FATAL_FAILURE(test::make_dictd(base, kSource, true));
    const std::string dz = read_file(base + ".dict.dz");
    std::string damaged = dz;
    // Inverting all bits is certain to change each of the eight bytes, whatever dictzip wrote
    // there.
    for (size_t i = dz.size() / 2; i < dz.size() / 2 + 8; ++i)
        damaged[i] = char(~damaged[i]);
    // One stream is damaged at full length, the other is intact but stops halfway. Both must give
    // the same message, which carries no record number.
    for (const std::string& bytes : {damaged, dz.substr(0, dz.size() / 2)}) {
        write_file(base + ".dict.dz", bytes);
        EXPECT_EQ(error_of({base + ".index", base + ".dict.dz"}),
                  "Испорченный сжатый поток : " + base + ".dict.dz");
    }
}

TEST_F(DictdReader, MissingFilesAreNamed) {
    // The index line is well formed, so the error can come from nothing but the absent data file.
    write_file(base + ".index", "one\tA\tB\n");
    EXPECT_EQ(error_of({base + ".index", base + ".dict"}), "Файл не найден : " + base + ".dict");
}

} // namespace
} // namespace importer
