// The faults that fuzzing found, each shown by the smallest input that has it, through the
// program itself.
#include "dictionary/tool_messages.h"
#include "fuzz/checks.h"
#include "tests/dictionary/tool_files.h"
#include "tests/robustness/tool_process.h"

#include <gtest/gtest.h>

namespace robustness {
namespace {

const std::string kVocJoin = VOCJOIN_PATH;

// Damaged inputs: VocMake never stores spaces at a headword's ends.
void write_first_input(const Folder& folder, const std::string& headword) {
    dictionary::testing::write_dictionary_file(folder.file("A.DIC"),
                                               {.entries = {{headword, "t"}, {"b", "u"}}});
    dictionary::testing::write_dictionary_file(folder.file("B.DIC"), {.entries = {{"a", "v"}}});
}

// Written trimmed, a headword of spaces only had length 0: a file that passed the header check
// and that no reader could read. It is refused as an input record that does not read.
TEST(FoundByFuzzing, HeadwordOfSpacesOnlyIsAReadError) {
    Folder folder;
    write_first_input(folder, "   ");
    const ProcessResult run = run_tool(kVocJoin, {"A", "B", "NEW"}, folder.path());
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_TRUE(
        run.output.ends_with(console_text(fuzz::bytes_of(dictionary::message::kReadError)) + "\n"))
        << run.output;
    EXPECT_FALSE(fuzz::passes_header_check(folder.file("NEW.DIC")));
}

// A headword " c" was placed and indexed by the key of " c" but written as "c": the index key
// of the new file did not match its record, nor its place the order of the keys.
TEST(FoundByFuzzing, HeadwordIsPlacedAndIndexedAsWrittenTrimmed) {
    Folder folder;
    write_first_input(folder, " c");
    ASSERT_EQ(run_tool(kVocJoin, {"A", "B", "NEW"}, folder.path()).exit_code, 0);
    const fuzz::CompleteDictionary joined = fuzz::read_complete_dictionary(folder.file("NEW.DIC"));
    const std::vector<fuzz::PlainRecord> expected{{"a", "v"}, {"c", "t"}, {"b", "u"}};
    EXPECT_TRUE(joined.records == expected);
}

} // namespace
} // namespace robustness
