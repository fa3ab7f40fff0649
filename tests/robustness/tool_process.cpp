/*
 * Runs a tool through support::run_process with the limits of a Faults value copied into its
 * options. When the tests run as root and an ordinary user is asked for, run_tool starts a copy of
 * the program under another user id instead. Tests call count_fault themselves, and the sum is
 * printed when the test program ends.
 */
#include "tests/robustness/tool_process.h"

#include "dictionary/console.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

namespace robustness {

namespace {

namespace fs = std::filesystem;

constexpr support::User kNobody{65534, 65534};

unsigned faults_injected = 0;

// Prints the count once every test of the program has run.
class FaultFigures : public testing::Environment {
  public:
    void TearDown() override {
        if (faults_injected > 0) std::printf("robustness: %u faults injected\n", faults_injected);
    }
};
// Registered during static initialization, before the tests start; GoogleTest owns the object and
// deletes it, so nothing here may.
const testing::Environment* const kFigures = testing::AddGlobalTestEnvironment(new FaultFigures);

bool dropping_to_ordinary_user(const Faults& faults) {
    return faults.ordinary_user && geteuid() == 0;
}

} // namespace

// open_up runs first in every case; its failure counts only for root, as other users' tools run
// without a change of user.
bool open_to_ordinary_user(const Folder& folder, std::string& why_not) {
    return folder.open_up(why_not) || geteuid() != 0;
}

ProcessResult run_tool(const std::string& program, const std::vector<std::string>& arguments,
                       const std::string& directory, const Faults& faults) {
    support::ProcessOptions options;
    options.directory = directory;
    options.file_size_limit = faults.file_size_limit;
    options.address_space_limit = faults.address_space_limit;
    options.with_errors = true; // the console as the user sees it
    if (!dropping_to_ordinary_user(faults))
        return support::run_process(program, arguments, options);
    // The build tree may lie in a folder closed to other users (a clone in root's home folder).
    Folder programs;
    std::string why_not;
    if (!programs.open_up(why_not)) ADD_FAILURE() << why_not;
    const std::string copy = programs.file(fs::path(program).filename().string());
    fs::copy_file(program, copy);
    // The copy belongs to root, so user 65534 reaches it through the bits for others.
    fs::permissions(copy, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                              fs::perms::others_read | fs::perms::others_exec);
    options.user = kNobody;
    return support::run_process(copy, arguments, options);
}

void count_fault() {
    ++faults_injected;
}

std::string console_text(const std::string& cp866) {
    return dictionary::console::to_utf8(reinterpret_cast<const uint8_t*>(cp866.data()),
                                        cp866.size());
}

} // namespace robustness
