/*
 * Runs whole imports from dictionary files made in a temporary folder, through locate_input and
 * import_dictionary, to the records and counts that come out. The cases centre on limits: 512
 * characters to a translation, 65535 records to a dictionary and room in the headword for a part
 * number. They also fix how entries with equal sort keys are joined. The last test covers
 * source_text, which turns records into the text of the source file.
 */
#include "importer/import_run.h"
#include "tests/support/cp866.h"
#include "tests/support/temp_folder.h"

#include "importer/source_text_writer.h"
#include "stardict_fixture.h"
#include "test_support.h"

#include <gtest/gtest.h>

namespace importer {
namespace {

using support::cp866;

TEST(ImportRun, ConvertsCountsAndSkipsTheEntriesOfADictdDatabase) {
    support::TempFolder folder;
    const std::string base = folder.file("w");
    // make_dictd can fail fatally inside its own function, which would not end this test by
    // itself; the macro stops it before missing files are read.
    ASSERT_NO_FATAL_FAILURE(test::make_dictd(base, ":Apple:\n  я́блоко — “фрукт”\n"
                                                   ":empty:\n\n"
                                                   ":long:\n  " +
                                                       std::string(600, 'x') + "\n"));
    std::vector<std::size_t> progress;
    const ImportResult result =
        import_dictionary(locate_input(base), [&](std::size_t read) { progress.push_back(read); });
    // The counts have to add up: 9 read are 2 written and 7 skipped. The 2 written make 3 records,
    // because "long" takes two.
    EXPECT_EQ(result.counts.read, 9u);
    EXPECT_EQ(result.counts.written, 2u);
    EXPECT_EQ(result.counts.split, 1u);
    EXPECT_EQ(result.counts.records, 3u);
    EXPECT_EQ(result.counts.cut, 0u);
    EXPECT_EQ(result.counts.skipped, 7u) << "six information entries and one left empty";
    EXPECT_EQ(result.counts.over_limit, 0u);
    // The callback gets a running total after each entry read, skipped ones included, so it
    // reaches 9 although only 2 are written.
    EXPECT_EQ(progress, std::vector<std::size_t>({1, 2, 3, 4, 5, 6, 7, 8, 9}));
    ASSERT_EQ(result.entries.size(), 3u);
    EXPECT_EQ(result.entries[0].headword, "Apple");
    EXPECT_EQ(result.entries[0].translation, cp866(u8"яблоко - \"фрукт\""));
    EXPECT_EQ(result.entries[1].headword, "long");
    // 600 letters without a space offer no place to break, so the first record is filled to 512
    // and the second takes the other 88.
    EXPECT_EQ(result.entries[1].translation, std::string(512, 'x'));
    EXPECT_EQ(result.entries[2].headword, "long  2/2") << "a word longer than a record is cut";
    EXPECT_EQ(result.entries[2].translation, std::string(88, 'x'));
}

TEST(ImportRun, WritesOnlyTheFirst65535EntriesAndCountsTheRest) {
    support::TempFolder folder;
    test::StarDictFixture dictionary(folder.file("big"));
    dictionary.set("sametypesequence", "m");
    dictionary.add_word("empty", "");
    // Makes two words more than fit, w0 to w65536, between two empty entries. The last one kept is
    // therefore w65534, and the second empty entry comes when the limit is already passed.
    for (std::size_t i = 0; i < kRecordLimit + 2; ++i) {
        dictionary.add_word("w" + std::to_string(i), "t" + std::to_string(i));
    }
    dictionary.add_word("empty too", " ");
    dictionary.write();
    const ImportResult result =
        import_dictionary(locate_input(dictionary.base()), [](std::size_t) {});
    // 65539 read are 65535 written, 2 skipped and 2 over the limit. An entry counts as skipped
    // before the limit is looked at, or the last one would be counted as over it.
    EXPECT_EQ(result.counts.read, kRecordLimit + 4);
    EXPECT_EQ(result.counts.written, kRecordLimit);
    EXPECT_EQ(result.counts.skipped, 2u) << "empty entries are skipped, also after the limit";
    EXPECT_EQ(result.counts.over_limit, 2u);
    ASSERT_EQ(result.entries.size(), kRecordLimit);
    EXPECT_EQ(result.entries.back().headword, "w65534");
}

// "May" and "may" sort as equal: VocMake may put either first, so a long one is joined with the
// other, which would otherwise be free to stand between its first record and its parts.
TEST(ImportRun, JoinsEntriesOfEqualSortKeysWhenOneOfThemIsSplit) {
    support::TempFolder folder;
    test::StarDictFixture dictionary(folder.file("may"));
    dictionary.set("sametypesequence", "m");
    // 601 characters with one space at 300: the break falls on that space, which is dropped, and
    // not at 512.
    const std::string long_text = std::string(300, 'x') + " " + std::string(300, 'y');
    dictionary.add_word("may", long_text);
    dictionary.add_word("cat", "кот");
    dictionary.add_word("May", "май");
    dictionary.add_word("dog", "пёс");
    dictionary.add_word("Dog", "собака");
    dictionary.write();
    const ImportResult result =
        import_dictionary(locate_input(dictionary.base()), [](std::size_t) {});
    // written counts entries of the input and records counts what comes out. Both are 5 here by
    // coincidence: "may" and "May" share two records, and the other three entries have one each.
    EXPECT_EQ(result.counts.written, 5u);
    EXPECT_EQ(result.counts.split, 1u);
    EXPECT_EQ(result.counts.records, 5u);
    ASSERT_EQ(result.entries.size(), 5u);
    EXPECT_EQ(result.entries[0].headword, "may");
    EXPECT_EQ(result.entries[0].translation, std::string(300, 'x'));
    EXPECT_EQ(result.entries[1].headword, "may  2/2");
    // The joined entry keeps its headword inside the text, so "May" can still be read in the
    // record. The pair stands where "may" stood, ahead of "cat", although "May" came after it in
    // the input.
    EXPECT_EQ(result.entries[1].translation, std::string(300, 'y') + " May " + cp866(u8"май"));
    EXPECT_EQ(result.entries[2].headword, "cat");
    EXPECT_EQ(result.entries[3].headword, "dog") << "short entries of one key stay apart";
    EXPECT_EQ(result.entries[4].headword, "Dog");
}

// Joined for a long member, the lower-case entry goes first and names the record, whichever
// the input put first; the capitalised one follows under its own headword.
TEST(ImportRun, AJoinedRecordOpensWithTheLowerCaseEntry) {
    support::TempFolder folder;
    test::StarDictFixture dictionary(folder.file("join"));
    dictionary.set("sametypesequence", "m");
    // The long, capitalised entry comes first in the input on purpose, so that keeping the input's
    // order would fail the test.
    dictionary.add_word("Job", std::string(300, 'x') + " " + std::string(300, 'y'));
    dictionary.add_word("job", "работа");
    dictionary.write();
    const ImportResult result =
        import_dictionary(locate_input(dictionary.base()), [](std::size_t) {});
    ASSERT_EQ(result.entries.size(), 2u);
    EXPECT_EQ(result.entries[0].headword, "job");
    // "работа Job xxxx" is 15 characters, and CP866 uses one byte for each, so substr(0, 15) takes
    // just that.
    EXPECT_EQ(result.entries[0].translation.substr(0, 15), cp866(u8"работа Job xxxx"));
    EXPECT_EQ(result.entries[1].headword, "job  2/2");
}

TEST(ImportRun, AnEntryWhosePartsCannotBeNamedIsCutToOneRecord) {
    support::TempFolder folder;
    test::StarDictFixture dictionary(folder.file("long"));
    dictionary.set("sametypesequence", "m");
    // A part's name adds five characters, two spaces and "2/2". 36 + 5 is 41, one more than a
    // headword may have; with 35 letters the entry could still be split.
    const std::string headword(36, 'h');
    dictionary.add_word(headword, std::string(300, 'x') + " " + std::string(300, 'y'));
    dictionary.write();
    const ImportResult result =
        import_dictionary(locate_input(dictionary.base()), [](std::size_t) {});
    EXPECT_EQ(result.counts.cut, 1u);
    EXPECT_EQ(result.counts.split, 0u);
    ASSERT_EQ(result.entries.size(), 1u);
    EXPECT_EQ(result.entries[0].headword, headword);
    // What is kept is the first record as a split would have made it, broken at the space after
    // 300 characters and not filled up to 512.
    EXPECT_EQ(result.entries[0].translation, std::string(300, 'x'));
}

// Whole entries or none: an entry whose parts would go past the limit is not begun.
TEST(ImportRun, KeepsWholeEntriesAtTheRecordLimit) {
    support::TempFolder folder;
    test::StarDictFixture dictionary(folder.file("full"));
    dictionary.set("sametypesequence", "m");
    for (std::size_t i = 0; i < kRecordLimit - 2; ++i) {
        dictionary.add_word("w" + std::to_string(i), "t");
    }
    // Two of these runs and a space are 1001 characters, so each run needs a record of its own.
    // Three are needed where only two places are free.
    const std::string three_records =
        std::string(500, 'a') + " " + std::string(500, 'b') + " " + std::string(500, 'c');
    dictionary.add_word("long", three_records);
    dictionary.add_word("short", "t");
    dictionary.write();
    const ImportResult result =
        import_dictionary(locate_input(dictionary.base()), [](std::size_t) {});
    EXPECT_EQ(result.counts.written, kRecordLimit - 2);
    EXPECT_EQ(result.counts.records, kRecordLimit - 2);
    // "short" would fit in the places left, but it is not taken either: once an entry has gone
    // past the limit, those after it are only counted.
    EXPECT_EQ(result.counts.over_limit, 2u) << "the long entry and the one after it";
    ASSERT_EQ(result.entries.size(), kRecordLimit - 2);
    EXPECT_EQ(result.entries.back().headword, "w65532");
}

TEST(SourceText, IsAHeadwordAndATranslationLinePerEntryEndedByCrLf) {
    EXPECT_EQ(source_text({{"cat", cp866(u8"кот")}, {"dog", cp866(u8"собака")}}),
              "cat\r\n" + cp866(u8"кот") + "\r\ndog\r\n" + cp866(u8"собака") + "\r\n");
    // No entries give an empty text, without even a line end.
    EXPECT_EQ(source_text({}), "");
}

} // namespace
} // namespace importer
