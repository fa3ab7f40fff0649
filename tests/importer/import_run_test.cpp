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
    ASSERT_NO_FATAL_FAILURE(test::make_dictd(base, ":Apple:\n  я́блоко — “фрукт”\n"
                                                   ":empty:\n\n"
                                                   ":long:\n  " +
                                                       std::string(600, 'x') + "\n"));
    std::vector<std::size_t> progress;
    const ImportResult result =
        import_dictionary(locate_input(base), [&](std::size_t read) { progress.push_back(read); });
    EXPECT_EQ(result.counts.read, 9u);
    EXPECT_EQ(result.counts.written, 2u);
    EXPECT_EQ(result.counts.cut, 1u);
    EXPECT_EQ(result.counts.skipped, 7u) << "six information entries and one left empty";
    EXPECT_EQ(result.counts.over_limit, 0u);
    EXPECT_EQ(progress, std::vector<std::size_t>({1, 2, 3, 4, 5, 6, 7, 8, 9}));
    ASSERT_EQ(result.entries.size(), 2u);
    EXPECT_EQ(result.entries[0].headword, "Apple");
    EXPECT_EQ(result.entries[0].translation, cp866(u8"яблоко - \"фрукт\""));
    EXPECT_EQ(result.entries[1].headword, "long");
    EXPECT_EQ(result.entries[1].translation, std::string(512, 'x'));
}

TEST(ImportRun, WritesOnlyTheFirst65535EntriesAndCountsTheRest) {
    support::TempFolder folder;
    test::StarDictFixture dictionary(folder.file("big"));
    dictionary.set("sametypesequence", "m");
    dictionary.add_word("empty", "");
    for (std::size_t i = 0; i < kEntryLimit + 2; ++i) {
        dictionary.add_word("w" + std::to_string(i), "t" + std::to_string(i));
    }
    dictionary.add_word("empty too", " ");
    dictionary.write();
    const ImportResult result =
        import_dictionary(locate_input(dictionary.base()), [](std::size_t) {});
    EXPECT_EQ(result.counts.read, kEntryLimit + 4);
    EXPECT_EQ(result.counts.written, kEntryLimit);
    EXPECT_EQ(result.counts.skipped, 2u) << "empty entries are skipped, also after the limit";
    EXPECT_EQ(result.counts.over_limit, 2u);
    ASSERT_EQ(result.entries.size(), kEntryLimit);
    EXPECT_EQ(result.entries.back().headword, "w65534");
}

TEST(SourceText, IsAHeadwordAndATranslationLinePerEntryEndedByCrLf) {
    EXPECT_EQ(source_text({{"cat", cp866(u8"кот")}, {"dog", cp866(u8"собака")}}),
              "cat\r\n" + cp866(u8"кот") + "\r\ndog\r\n" + cp866(u8"собака") + "\r\n");
    EXPECT_EQ(source_text({}), "");
}

} // namespace
} // namespace importer
