// The tools killed at random moments while they write over an earlier output, and VocMake run
// twice at once in one folder: an earlier file is never lost, a finished one is complete, and
// two runs never share a work file.
#include "fuzz/dictd_number.h"
#include "tests/robustness/random_source.h"
#include "tests/robustness/tool_process.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <random>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace robustness {
namespace {

const std::string kVocMake = VOCMAKE_PATH;
const std::string kVocJoin = VOCJOIN_PATH;
const std::string kVocList = VOCLIST_PATH;
const std::string kVocImport = VOCIMPORT_PATH;

constexpr int kKills = 32;        // per tool
constexpr uint32_t kSeed = 22022; // the moments of the kills, the same every run

using Clock = std::chrono::steady_clock;

// Starts the tool in `folder` with its console on /dev/null; gives its process.
pid_t start(const std::string& program, const std::vector<std::string>& arguments,
            const Folder& folder) {
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, STDOUT_FILENO);
        dup2(null, STDERR_FILENO);
        if (chdir(folder.path().c_str()) != 0) _exit(127);
        execv(program.c_str(), argv.data());
        _exit(127);
    }
    return child;
}

// The exit code, or -1 after a signal.
int wait_for(pid_t child) {
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {}
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

struct KillCase {
    const char* name;
    const std::string& program;
    std::vector<std::string> arguments;
    std::string output; // the file it writes, which holds an earlier good one before each run
};

void PrintTo(const KillCase& c, std::ostream* out) {
    *out << c.name;
}

// A dictd database of `entries` words.
void write_dictd(const Folder& folder, int entries) {
    std::string index, data;
    for (int i = 1; i <= entries; ++i) {
        const std::string definition = "word" + std::to_string(i) + "\n   " +
                                       std::string(size_t(i % 70 + 1), 'a' + char(i % 26)) + "\n";
        index += "word" + std::to_string(i) + "\t" + fuzz::dictd_number(data.size()) + "\t" +
                 fuzz::dictd_number(definition.size()) + "\n";
        data += definition;
    }
    folder.write("D.index", index);
    folder.write("D.dict", data);
}

class KilledTool : public testing::TestWithParam<KillCase> {};

// Killed before its output is complete a tool leaves the earlier file as it was; killed after, the
// new one stands complete. Nothing else of the folder changes.
TEST_P(KilledTool, NeverLeavesTheEarlierFileBroken) {
    const KillCase& c = GetParam();
    Folder folder;
    folder.write("SRC.TXT", random_source(3, {.entries = 30000}));
    folder.write("OLD.TXT", random_source(4, {.entries = 50}));
    for (const auto& [source, name] : {std::pair{"SRC.TXT", "A"}, {"OLD.TXT", "OLD"}})
        ASSERT_EQ(run_tool(kVocMake, {source, name}, folder.path()).exit_code, 0);
    ASSERT_EQ(run_tool(kVocMake, {"SRC.TXT", "B"}, folder.path()).exit_code, 0);
    write_dictd(folder, 30000);
    const std::string earlier = folder.read("OLD.DIC");

    // The tool's own output without a kill, and how long it takes.
    folder.write(c.output, earlier);
    const Clock::time_point began = Clock::now();
    ASSERT_EQ(wait_for(start(c.program, c.arguments, folder)), 0);
    const auto took = Clock::now() - began;
    const std::string complete = folder.read(c.output);
    ASSERT_NE(complete, earlier);
    const auto before = folder.snapshot();

    std::mt19937 random(kSeed);
    const long longest = long(std::chrono::duration_cast<std::chrono::microseconds>(took).count());
    // Every other kill comes towards the end, where the output is written.
    std::uniform_int_distribution<long> anywhere(0, longest * 5 / 4), late(longest / 2, longest);
    int cut_short = 0;
    for (int kill_number = 0; kill_number < kKills; ++kill_number) {
        folder.write(c.output, earlier);
        count_fault();
        const pid_t child = start(c.program, c.arguments, folder);
        std::this_thread::sleep_for(
            std::chrono::microseconds(kill_number % 2 ? late(random) : anywhere(random)));
        kill(child, SIGKILL);
        const int exit_code = wait_for(child);
        const std::string now = folder.read(c.output);
        SCOPED_TRACE("kill " + std::to_string(kill_number) + ", exit code " +
                     std::to_string(exit_code));
        EXPECT_TRUE(now == earlier || now == complete) << "a broken " << c.output;
        if (exit_code == 0) {
            EXPECT_EQ(now, complete);
        } else {
            ++cut_short;
        }
        // A killed run may leave its unfinished file beside the output (named after it, hidden);
        // nothing else changes.
        for (const auto& [name, bytes] : folder.snapshot()) {
            if (name == c.output) continue;
            if (before.contains(name)) {
                EXPECT_EQ(before.at(name), bytes) << name << " changed";
            } else {
                // Or, on a file system without unnamed files, VocMake's work file in the moment
                // between its making and the removal of its name.
                EXPECT_TRUE(name.starts_with("." + c.output + ".") || name.starts_with("TEMPXYZ0."))
                    << name << " made";
                std::filesystem::remove(folder.file(name));
            }
        }
    }
    EXPECT_GT(cut_short, 0) << "no kill came before the end";
}

INSTANTIATE_TEST_SUITE_P(
    Tools, KilledTool,
    testing::Values(KillCase{"VocMake", kVocMake, {"SRC.TXT", "OUT"}, "OUT.DIC"},
                    KillCase{"VocJoin", kVocJoin, {"A", "B", "OUT"}, "OUT.DIC"},
                    KillCase{"VocList", kVocList, {"A", "OUT.TXT"}, "OUT.TXT"},
                    KillCase{"VocImport", kVocImport, {"D", "OUT.TXT"}, "OUT.TXT"}),
    [](const testing::TestParamInfo<KillCase>& info) { return info.param.name; });

// Two runs in one folder at once, into two dictionaries and into one: each builds what it builds
// alone (the last to finish is the one that stays).
TEST(TwoRunsAtOnce, ShareNoWorkFile) {
    Folder folder;
    folder.write("ONE.TXT", random_source(5, {.entries = 20000}));
    folder.write("TWO.TXT", random_source(6, {.entries = 20000}));
    for (const auto& [source, name] : {std::pair{"ONE.TXT", "ONE1"}, {"TWO.TXT", "TWO1"}})
        ASSERT_EQ(run_tool(kVocMake, {source, name}, folder.path()).exit_code, 0);
    const std::string one = folder.read("ONE1.DIC"), two = folder.read("TWO1.DIC");
    for (int round = 0; round < 5; ++round) {
        const pid_t first = start(kVocMake, {"ONE.TXT", "ONE"}, folder);
        const pid_t second = start(kVocMake, {"TWO.TXT", "TWO"}, folder);
        const pid_t third = start(kVocMake, {"ONE.TXT", "SAME"}, folder);
        const pid_t fourth = start(kVocMake, {"TWO.TXT", "SAME"}, folder);
        for (pid_t run : {first, second, third, fourth})
            EXPECT_EQ(wait_for(run), 0) << "round " << round;
        EXPECT_EQ(folder.read("ONE.DIC"), one);
        EXPECT_EQ(folder.read("TWO.DIC"), two);
        const std::string same = folder.read("SAME.DIC");
        EXPECT_TRUE(same == one || same == two);
    }
    EXPECT_EQ(folder.snapshot().size(), 7u) << "the sources and the five dictionaries alone";
}

// From a folder the user may not write, into one it may: the work file is no file of the
// current folder, so the run works.
TEST(RunFromAFolderItMayNotWrite, BuildsIntoAnotherFolder) {
    Folder here, there;
    here.write("SRC.TXT", random_source(7, {.entries = 300}));
    std::string why_not;
    if (!open_to_ordinary_user(here, why_not) || !open_to_ordinary_user(there, why_not))
        GTEST_SKIP() << "the user nobody cannot reach the test's folders: " << why_not;
    std::filesystem::permissions(here.path(), std::filesystem::perms(0555));
    std::filesystem::permissions(here.file("SRC.TXT"), std::filesystem::perms(0444));
    const ProcessResult run = run_tool(kVocMake, {"SRC.TXT", there.file("OUT")}, here.path(),
                                       Faults{.ordinary_user = true});
    EXPECT_EQ(run.exit_code, 0) << run.output;
    EXPECT_TRUE(there.exists("OUT.DIC"));
    EXPECT_EQ(here.snapshot().size(), 1u);

    // There a dictionary the user may write is written in place, the one way left; a new one
    // cannot be made.
    std::filesystem::permissions(here.path(), std::filesystem::perms(0777));
    here.write("HERE.DIC", "earlier");
    std::filesystem::permissions(here.file("HERE.DIC"), std::filesystem::perms(0666));
    std::filesystem::permissions(here.path(), std::filesystem::perms(0555));
    const ProcessResult in_place =
        run_tool(kVocMake, {"SRC.TXT", "HERE"}, here.path(), Faults{.ordinary_user = true});
    EXPECT_EQ(in_place.exit_code, 0) << in_place.output;
    EXPECT_EQ(here.read("HERE.DIC"), there.read("OUT.DIC"));
    const ProcessResult refused =
        run_tool(kVocMake, {"SRC.TXT", "NEW"}, here.path(), Faults{.ordinary_user = true});
    EXPECT_EQ(refused.exit_code, 1);
    EXPECT_TRUE(refused.output.ends_with("Невозможно открыть файл : NEW.DIC\n")) << refused.output;
}

} // namespace
} // namespace robustness
