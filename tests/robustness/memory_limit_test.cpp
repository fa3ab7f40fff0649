// VocMake, VocJoin and VocList under an address-space limit swept upwards from where the program
// cannot even be loaded to where it succeeds: every allocation that fails on the way ends the
// tool with "Не хватает памяти" and exit code 1, never with an abort, and leaves no dictionary
// that passes the header check unless it is complete.
#include "dictionary/tool_messages.h"
#include "fuzz/checks.h"
#include "tests/robustness/random_source.h"
#include "tests/robustness/tool_process.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace robustness {
namespace {

using fuzz::bytes_of;

const std::string kVocMake = VOCMAKE_PATH;
const std::string kVocJoin = VOCJOIN_PATH;
const std::string kVocList = VOCLIST_PATH;

constexpr uint64_t kKiB = 1024;
constexpr uint64_t kFirstLimit = 1024 * kKiB;
constexpr uint64_t kStep = 64 * kKiB;
constexpr uint64_t kLastLimit = 64 * 1024 * kKiB;
constexpr int kNotLoaded = 127; // the dynamic loader could not map the program's libraries

struct Sweep {
    const char* name;
    const std::string& program;
    std::vector<std::string> arguments;
    std::string output_file; // what a successful run makes
};

void PrintTo(const Sweep& sweep, std::ostream* out) {
    *out << sweep.name;
}

class MemoryLimit : public testing::TestWithParam<Sweep> {};

TEST_P(MemoryLimit, EveryFailedAllocationEndsWithTheToolsOwnMessage) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer reserves more address space than any limit here leaves";
#else
    const Sweep& sweep = GetParam();
    Folder folder;
    folder.write("SRC.TXT", random_source(7, {.entries = 2000}));
    for (const char* name : {"A", "B"})
        ASSERT_EQ(run_tool(kVocMake, {"SRC.TXT", name}, folder.path()).exit_code, 0);
    ASSERT_EQ(run_tool(sweep.program, sweep.arguments, folder.path()).exit_code, 0);
    const std::string full = folder.read(sweep.output_file);
    const std::string no_memory = console_text(bytes_of(dictionary::message::kNoMemory)) + "\n";

    int out_of_memory = 0;
    bool succeeded = false;
    for (uint64_t limit = kFirstLimit; limit <= kLastLimit && !succeeded; limit += kStep) {
        SCOPED_TRACE("limit " + std::to_string(limit / kKiB) + " KiB");
        std::filesystem::remove(folder.file(sweep.output_file));
        count_fault();
        const ProcessResult run = run_tool(sweep.program, sweep.arguments, folder.path(),
                                           Faults{.address_space_limit = limit});
        if (run.exit_code == kNotLoaded) continue; // the loader said why, on standard error
        if (run.exit_code == 0) {
            succeeded = true;
            EXPECT_EQ(folder.read(sweep.output_file), full);
            continue;
        }
        ++out_of_memory;
        EXPECT_EQ(run.exit_code, 1) << run.output;
        EXPECT_TRUE(run.output.ends_with(no_memory)) << run.output;
        if (sweep.output_file.ends_with(".DIC") && folder.exists(sweep.output_file)) {
            EXPECT_FALSE(fuzz::passes_header_check(folder.file(sweep.output_file)));
        }
    }
    EXPECT_TRUE(succeeded);
    EXPECT_GT(out_of_memory, 0) << "no limit between loading and success";
#endif
}

INSTANTIATE_TEST_SUITE_P(Tools, MemoryLimit,
                         testing::Values(Sweep{"VocMake", kVocMake, {"SRC.TXT", "OUT"}, "OUT.DIC"},
                                         Sweep{"VocJoin", kVocJoin, {"A", "B", "OUT"}, "OUT.DIC"},
                                         Sweep{"VocList", kVocList, {"A", "OUT.TXT"}, "OUT.TXT"}),
                         [](const testing::TestParamInfo<Sweep>& info) { return info.param.name; });

} // namespace
} // namespace robustness
