// The four tools as Linux programs: --help, -h and --version on standard output with exit code 0,
// "--" ending the options, an unknown option named; messages on standard output, fatal errors on
// standard error, the bell only on a terminal; dictionaries that are only read opened read-only.
#include "tests/robustness/tool_process.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace robustness {
namespace {

const std::string kVocMake = VOCMAKE_PATH;
const std::string kVocJoin = VOCJOIN_PATH;
const std::string kVocList = VOCLIST_PATH;
const std::string kVocImport = VOCIMPORT_PATH;

struct Outputs {
    int exit_code;
    std::string output; // standard output
    std::string errors; // standard error
};

Outputs run_apart(const std::string& program, const std::vector<std::string>& arguments,
                  const Folder& folder) {
    const std::string errors = folder.file("errors.log");
    const support::ProcessResult run = support::run_process(
        program, arguments, {.directory = folder.path(), .errors_file = errors});
    Outputs outputs{run.exit_code, run.output, folder.read("errors.log")};
    std::filesystem::remove(errors);
    return outputs;
}

struct Tool {
    const char* name;
    const std::string& program;
    std::string usage;
    std::string banner; // the line it prints first, or nothing
};

void PrintTo(const Tool& tool, std::ostream* out) {
    *out << tool.name;
}

class ToolCommandLine : public testing::TestWithParam<Tool> {};

TEST_P(ToolCommandLine, AnswersHelpAndVersionAndNamesAnUnknownOption) {
    const Tool& tool = GetParam();
    Folder folder;
    for (const char* help : {"--help", "-h"}) {
        const Outputs run = run_apart(tool.program, {help}, folder);
        EXPECT_EQ(run.exit_code, 0) << help;
        EXPECT_EQ(run.output.rfind(tool.usage + "\n", 0), 0u) << help << ":\n" << run.output;
        EXPECT_NE(run.output.find("--version"), std::string::npos) << run.output;
        EXPECT_EQ(run.errors, "") << help;
    }
    const Outputs version = run_apart(tool.program, {"--version"}, folder);
    EXPECT_EQ(version.exit_code, 0);
    EXPECT_EQ(version.output, std::string(tool.name) + " (zant) " ZANT_VERSION "\n");

    const Outputs unknown = run_apart(tool.program, {"--bogus", "A", "B"}, folder);
    EXPECT_EQ(unknown.exit_code, 1);
    EXPECT_EQ(unknown.output, tool.banner);
    EXPECT_EQ(unknown.errors, "Неизвестный параметр : --bogus\n");

    const Outputs wrong = run_apart(tool.program, {}, folder);
    EXPECT_EQ(wrong.exit_code, 1);
    EXPECT_EQ(wrong.output, tool.banner);
    EXPECT_EQ(wrong.errors, tool.usage + "\n") << "no bell off a terminal";
    EXPECT_EQ(folder.snapshot().size(), 0u) << "nothing made";
}

INSTANTIATE_TEST_SUITE_P(
    Tools, ToolCommandLine,
    testing::Values(Tool{"VocMake", kVocMake,
                         "Формат : VocMake исходный_файл  словарь  [загаловок1]  [загаловок2]",
                         "VocMake - построение словаря ZANT 3.2\n"},
                    Tool{"VocJoin", kVocJoin, "Формат : VocJoin  словарь1 словарь2 новый_словарь",
                         "VocJoin - слияние словарей ZANT 3.2\n"},
                    Tool{"VocList", kVocList, "Формат : VocList  словарь текст", ""},
                    Tool{"VocImport", kVocImport,
                         "Формат : VocImport  [--phonetic x-sampa]  словарь  исходный_текст", ""}),
    [](const testing::TestParamInfo<Tool>& info) { return info.param.name; });

// After "--" a name that begins with "-" is a file, for each tool.
TEST(EndOfOptions, LeavesNamesThatBeginWithADashToEachTool) {
    Folder folder;
    folder.write("-src.txt", "cat\r\ncot\r\n");
    folder.write("D.index", "cat\tA\tJ\n");
    folder.write("D.dict", "cat\n   kot\n");
    EXPECT_EQ(run_apart(kVocMake, {"--", "-src.txt", "-D"}, folder).exit_code, 0);
    EXPECT_EQ(run_apart(kVocJoin, {"--", "-D", "-D", "-J"}, folder).exit_code, 0);
    EXPECT_EQ(run_apart(kVocList, {"--", "-J", "-j.txt"}, folder).exit_code, 0);
    EXPECT_EQ(run_apart(kVocImport, {"--", "D", "-i.txt"}, folder).exit_code, 0);
    EXPECT_EQ(folder.read("-j.txt"), "cat\r\ncot\r\n\r\ncat\r\ncot\r\n\r\n");
    EXPECT_EQ(folder.read("-i.txt").rfind("cat\r\n", 0), 0u);
}

// Off a terminal a failed run writes its banner on standard output and the message alone on
// standard error; on a terminal the bell comes before the message.
TEST(ToolConsole, FatalErrorOnStandardErrorWithTheBellOnlyOnATerminal) {
    Folder folder;
    const Outputs run = run_apart(kVocMake, {"missing.txt", "OUT"}, folder);
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_EQ(run.output, "VocMake - построение словаря ZANT 3.2\n");
    EXPECT_EQ(run.errors, "Файл не найден : missing.txt\n");
    const std::string shown =
        support::run_on_terminal(kVocMake, {"missing.txt", "OUT"}, folder.path());
    EXPECT_EQ(shown, "VocMake - построение словаря ZANT 3.2\r\n\aФайл не найден : missing.txt\r\n");
}

// A dictionary the user may only read (as installed in share/zant) is listed and merged.
TEST(ReadOnlyDictionary, IsListedAndMerged) {
    Folder folder;
    folder.write("SRC.TXT", "cat\r\ncot\r\n");
    ASSERT_EQ(run_tool(kVocMake, {"SRC.TXT", "A"}, folder.path()).exit_code, 0);
    std::string why_not;
    if (!open_to_ordinary_user(folder, why_not))
        GTEST_SKIP() << "the user nobody cannot reach the test's folder: " << why_not;
    std::filesystem::permissions(folder.file("A.DIC"), std::filesystem::perms(0444));
    const Faults as_user{.ordinary_user = true};
    const ProcessResult listed = run_tool(kVocList, {"A", "A.TXT"}, folder.path(), as_user);
    EXPECT_EQ(listed.exit_code, 0) << listed.output;
    EXPECT_EQ(folder.read("A.TXT"), "cat\r\ncot\r\n\r\n");
    const ProcessResult joined = run_tool(kVocJoin, {"A", "A", "J"}, folder.path(), as_user);
    EXPECT_EQ(joined.exit_code, 0) << joined.output;
    EXPECT_TRUE(folder.exists("J.DIC"));
}

} // namespace
} // namespace robustness
