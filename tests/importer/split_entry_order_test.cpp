// The installed Mueller and FreeDict dictionaries imported and built with VocMake: the parts of
// every split entry stand in order directly after its first record, as VocMake's sort puts them.
#include "importer/record_split.h"
#include "test_support.h"
#include "tests/support/process.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <utility>
#include <vector>

namespace importer {
namespace {

using Record = std::pair<std::string, std::string>; // headword, translation

// The records of a source text or of VocList's listing: non-empty lines in pairs.
std::vector<Record> records_of(const std::string& text) {
    std::vector<std::string> lines;
    for (std::size_t start = 0; start < text.size();) {
        std::size_t end = text.find("\r\n", start);
        if (end == std::string::npos) end = text.size();
        if (end > start) lines.push_back(text.substr(start, end - start));
        start = end + 2;
    }
    std::vector<Record> records;
    for (std::size_t i = 0; i + 1 < lines.size(); i += 2)
        records.push_back({lines[i], lines[i + 1]});
    return records;
}

std::string tool(const char* name) {
    return std::string(TOOL_DIRECTORY) + "/" + name;
}

struct Built {
    std::vector<Record> source; // in VocImport's order
    std::vector<Record> listed; // in the dictionary's order
};

Built import_and_build(const std::string& input, const support::TempFolder& folder) {
    const support::ProcessOptions in_folder{.directory = folder.path(), .with_errors = true};
    const support::ProcessResult import = support::run_process(
        VOCIMPORT_PROGRAM, {input, folder.file("SOURCE.TXT")}, {.with_errors = true});
    EXPECT_EQ(import.exit_code, 0) << import.output;
    const support::ProcessResult make =
        support::run_process(tool("VocMake"), {"SOURCE.TXT", "WORDS.DIC"}, in_folder);
    EXPECT_EQ(make.exit_code, 0) << make.output;
    const support::ProcessResult list =
        support::run_process(tool("VocList"), {"WORDS.DIC", "LIST.TXT"}, in_folder);
    EXPECT_EQ(list.exit_code, 0) << list.output;
    return {records_of(folder.read("SOURCE.TXT")), records_of(folder.read("LIST.TXT"))};
}

// The largest number of records of one entry, after checking that every split entry's records
// stand together in the listing in the source's order.
std::size_t check_parts_follow_their_first_record(const Built& built) {
    std::multimap<Record, std::size_t> listed_at;
    for (std::size_t i = 0; i < built.listed.size(); ++i)
        listed_at.emplace(built.listed[i], i);
    std::size_t most_parts = 1;
    for (std::size_t first = 0; first < built.source.size();) {
        std::size_t end = first + 1;
        while (end < built.source.size() && is_continuation(built.source[end].first))
            ++end;
        const std::size_t parts = end - first;
        most_parts = std::max(most_parts, parts);
        const auto [from, to] = listed_at.equal_range(built.source[first]);
        bool together = false;
        for (auto at = from; at != to && !together; ++at) {
            together = at->second + parts <= built.listed.size();
            for (std::size_t k = 1; together && k < parts; ++k)
                together = built.listed[at->second + k] == built.source[first + k];
        }
        EXPECT_TRUE(together) << built.source[first].first << " (" << parts << " records)";
        first = end;
    }
    return most_parts;
}

struct Installed {
    const char* database;
    std::size_t least_most_parts; // the longest entry of the dictionary takes at least as many
};

TEST(SplitEntryOrder, PartsFollowTheirFirstRecordInEveryEntryOfTheInstalledDictionaries) {
    if (!std::filesystem::exists(tool("VocMake")) || !std::filesystem::exists(tool("VocList")))
        GTEST_SKIP() << "VocMake and VocList are not built yet";
    const Installed installed[] = {{"/usr/share/dictd/mueller7", 10},
                                   {"/usr/share/dictd/freedict-eng-rus", 1}};
    bool checked = false;
    for (const Installed& dictionary : installed) {
        if (!std::filesystem::exists(std::string(dictionary.database) + ".index")) continue;
        checked = true;
        support::TempFolder folder;
        const Built built = import_and_build(dictionary.database, folder);
        ASSERT_EQ(built.listed.size(), built.source.size()) << dictionary.database;
        EXPECT_GE(check_parts_follow_their_first_record(built), dictionary.least_most_parts)
            << dictionary.database << ": parts 10 and beyond are among those checked";
    }
    if (!checked) {
        GTEST_SKIP() << "neither mueller7-dict nor dict-freedict-eng-rus is installed "
                        "(scripts/setup installs them)";
    }
}

} // namespace
} // namespace importer
