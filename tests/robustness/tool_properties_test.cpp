// Properties of the tools over seeded random sources: listing a built dictionary and building the
// listing again gives the same records; VocJoin of A and B holds exactly the records of both, in
// sort-key order, B's first among equal keys.
#include "dictionary/dictionary_file.h"
#include "dictionary/text.h"
#include "fuzz/checks.h"
#include "tests/robustness/random_source.h"
#include "tests/robustness/tool_process.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace robustness {
namespace {

using fuzz::PlainRecord;

const std::string kVocMake = VOCMAKE_PATH;
const std::string kVocJoin = VOCJOIN_PATH;
const std::string kVocList = VOCLIST_PATH;

constexpr uint32_t kSeeds = 24;

std::vector<PlainRecord> built(const Folder& folder, const std::string& source,
                               const std::string& name) {
    const ProcessResult run = run_tool(kVocMake, {source, name}, folder.path());
    EXPECT_EQ(run.exit_code, 0) << run.output;
    return fuzz::read_complete_dictionary(folder.file(name + ".DIC")).records;
}

// Records with equal sort keys may stand in any order: each run of equal keys compared as a
// sorted list.
std::vector<PlainRecord> equal_keys_sorted(std::vector<PlainRecord> records) {
    auto same_key = [](const PlainRecord& a, const PlainRecord& b) {
        return dictionary::compare_sort_keys(fuzz::sort_key_of(a.word),
                                             fuzz::sort_key_of(b.word)) == 0;
    };
    auto before = [](const PlainRecord& a, const PlainRecord& b) {
        return a.word != b.word ? a.word < b.word : a.translation < b.translation;
    };
    for (auto run = records.begin(); run != records.end();) {
        auto end = std::find_if_not(run, records.end(),
                                    [&](const PlainRecord& r) { return same_key(*run, r); });
        std::sort(run, end, before);
        run = end;
    }
    return records;
}

class RandomSource : public testing::TestWithParam<uint32_t> {};

TEST_P(RandomSource, ListingBuildsTheSameRecords) {
    Folder folder;
    folder.write("SRC.TXT", random_source(GetParam(), SourceShape{.entries = 150}));
    const std::vector<PlainRecord> first = built(folder, "SRC.TXT", "FIRST");
    ASSERT_EQ(run_tool(kVocList, {"FIRST", "LIST.TXT"}, folder.path()).exit_code, 0);
    const std::vector<PlainRecord> again = built(folder, "LIST.TXT", "AGAIN");
    ASSERT_EQ(run_tool(kVocList, {"AGAIN", "AGAIN.TXT"}, folder.path()).exit_code, 0);
    EXPECT_EQ(first.size(), 150u);
    fuzz::check_sort_order(again);
    EXPECT_TRUE(equal_keys_sorted(first) == equal_keys_sorted(again));
    EXPECT_EQ(folder.read("LIST.TXT").size(), folder.read("AGAIN.TXT").size());
    // Equal keys come out in the order of the pivot choices, the same on every run.
    built(folder, "SRC.TXT", "SECOND");
    EXPECT_EQ(folder.read("FIRST.DIC"), folder.read("SECOND.DIC"));
}

// Both in sort-key order; on equal keys the second input's record first.
std::vector<PlainRecord> merged(const std::vector<PlainRecord>& a,
                                const std::vector<PlainRecord>& b) {
    std::vector<PlainRecord> out;
    size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        const int order = dictionary::compare_sort_keys(fuzz::sort_key_of(a[i].word),
                                                        fuzz::sort_key_of(b[j].word));
        out.push_back(order < 0 ? a[i++] : b[j++]);
    }
    out.insert(out.end(), a.begin() + long(i), a.end());
    out.insert(out.end(), b.begin() + long(j), b.end());
    return out;
}

TEST_P(RandomSource, JoinHoldsBothInOrderWithTheSecondFirst) {
    Folder folder;
    // The second source shares its words with the first, in other cases, and adds its own.
    folder.write("A.TXT", random_source(GetParam(), SourceShape{.entries = 260}));
    folder.write("B.TXT", random_source(GetParam(), SourceShape{.entries = 300}) +
                              random_source(GetParam() + kSeeds, SourceShape{.entries = 280}));
    const std::vector<PlainRecord> a = built(folder, "A.TXT", "A");
    const std::vector<PlainRecord> b = built(folder, "B.TXT", "B");
    const ProcessResult run = run_tool(kVocJoin, {"A", "B", "NEW"}, folder.path());
    ASSERT_EQ(run.exit_code, 0) << run.output;
    const fuzz::CompleteDictionary joined = fuzz::read_complete_dictionary(folder.file("NEW.DIC"));
    EXPECT_EQ(joined.header.record_count.get(), 840);
    EXPECT_EQ(joined.header.index_step.get(), 2);
    EXPECT_TRUE(joined.records == merged(a, b));
    fuzz::check_sort_order(joined.records);
}

TEST_P(RandomSource, JoinWithItselfGivesEveryRecordTwice) {
    Folder folder;
    folder.write("A.TXT", random_source(GetParam(), SourceShape{.entries = 120}));
    const std::vector<PlainRecord> a = built(folder, "A.TXT", "A");
    ASSERT_EQ(run_tool(kVocJoin, {"A", "A", "NEW"}, folder.path()).exit_code, 0);
    EXPECT_TRUE(fuzz::read_complete_dictionary(folder.file("NEW.DIC")).records == merged(a, a));
}

INSTANTIATE_TEST_SUITE_P(Seeds, RandomSource, testing::Range(uint32_t(1), kSeeds + 1));

} // namespace
} // namespace robustness
