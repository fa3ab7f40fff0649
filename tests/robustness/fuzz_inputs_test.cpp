// Every input of the seed corpus and every input that once broke a promise (fuzz/regressions/)
// runs through its fuzz target again, so that a mended fault stays mended. A target without
// regressions has no case for them.
#include "fuzz/scratch.h"
#include "fuzz/targets.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>

namespace {

namespace fs = std::filesystem;

struct FolderCase {
    fuzz::NamedTarget target;
    const char* folder; // under fuzz/
    fs::path path() const { return fs::path(ZANT_FUZZ_FOLDER) / folder / target.name; }
};

void PrintTo(const FolderCase& c, std::ostream* out) {
    *out << c.folder << "/" << c.target.name;
}

bool holds_inputs(const fs::path& folder) {
    return fs::is_directory(folder) && !fs::is_empty(folder);
}

std::string case_name(const testing::TestParamInfo<FolderCase>& info) {
    return std::string(info.param.target.name) + "_" + info.param.folder;
}

class FuzzInputs : public testing::TestWithParam<FolderCase> {};

TEST_P(FuzzInputs, KeepEveryPromise) {
    const fs::path folder = GetParam().path();
    int inputs = 0;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        const std::string bytes = fuzz::read_file(entry.path().string());
        try {
            GetParam().target.function(reinterpret_cast<const uint8_t*>(bytes.data()),
                                       bytes.size());
        } catch (const fuzz::Violation& broken) {
            ADD_FAILURE() << entry.path().filename() << ": " << broken.what();
        }
        ++inputs;
    }
    EXPECT_GT(inputs, 0) << folder;
}

std::vector<FolderCase> all_cases() {
    std::vector<FolderCase> cases;
    for (const fuzz::NamedTarget& target : fuzz::kTargets)
        for (const char* folder : {"corpus", "regressions"})
            if (holds_inputs(FolderCase{target, folder}.path())) cases.push_back({target, folder});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Targets, FuzzInputs, testing::ValuesIn(all_cases()), case_name);

} // namespace
