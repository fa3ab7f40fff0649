#include "importer/text_coverage.h"

#include "importer/record_split.h"

#include "importer/import_run.h"
#include "test_support.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

namespace importer {
namespace {

// A small database with one entry of twelve senses, too long for one record, and a short one.
// dictfmt writes each headword as the first line of its definition.
std::string long_entries() {
    std::string text = ":run:\n   [rʌn]\n   1. _n.\n";
    for (int sense = 1; sense <= 12; ++sense) {
        text += "      " + std::to_string(sense) + ")" + (sense < 10 ? " " : "") +
                "бег, пробег; at a run бегом; on the run на ходу, в движении " +
                std::to_string(sense) + "\n";
    }
    return text + ":cat:\nкот\n";
}

struct Imported {
    std::vector<RawEntry> source;
    ImportResult result;
};

Imported import_fixture(const support::TempFolder& folder) {
    const std::string base = folder.file("run");
    test::make_dictd(base, long_entries());
    Imported imported;
    read_entries(locate_input(base), [&](const RawEntry& raw) { imported.source.push_back(raw); });
    imported.result = import_dictionary(locate_input(base), [](std::size_t) {});
    return imported;
}

TEST(TextCoverage, AllTheTextOfASplitEntryReachesTheRecords) {
    support::TempFolder folder;
    Imported imported;
    ASSERT_NO_FATAL_FAILURE(imported = import_fixture(folder));
    ASSERT_EQ(imported.result.counts.split, 1u);
    ASSERT_GT(imported.result.counts.records, 2u);
    const Share text = text_share(imported.source, imported.result.entries);
    // 12 senses of 43 letters and two numbers, "1. _n.", "кот"; no transcription, no headword.
    EXPECT_EQ(text.source, 12u * 43 + (9 * 2 + 3 * 4) + 2 + 3);
    EXPECT_EQ(text.kept, text.source);
    const Share senses = senses_of("run", imported.source, imported.result.entries);
    EXPECT_EQ(senses.source, 12u);
    EXPECT_EQ(senses.kept, 12u);
    EXPECT_EQ(senses_of("cat", imported.source, imported.result.entries).source, 0u);
}

// The measure sees what a dictionary lacks: here the parts of the split entry.
TEST(TextCoverage, CountsWhatIsMissingFromTheRecords) {
    support::TempFolder folder;
    Imported imported;
    ASSERT_NO_FATAL_FAILURE(imported = import_fixture(folder));
    std::vector<SourceEntry> first_records;
    for (const SourceEntry& record : imported.result.entries)
        if (!is_continuation(record.headword)) first_records.push_back(record);
    ASSERT_EQ(first_records.size(), 2u);
    const Share text = text_share(imported.source, first_records);
    EXPECT_LT(text.kept, text.source);
    EXPECT_GT(text.kept, text.source / 3) << "the first record holds about half of run's text";
    const Share senses = senses_of("run", imported.source, first_records);
    EXPECT_EQ(senses.source, 12u);
    EXPECT_LT(senses.kept, 12u);
    EXPECT_GT(senses.kept, 0u);
}

} // namespace
} // namespace importer
