// Debian's FreeDict English-Russian database imported, built with VocMake, and looked up in ZANT
// through its key-script runner.
#include "test_support.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

namespace importer {
namespace {

using test::cp866;
using test::run_command;
using test::shell_quoted;

constexpr const char* kFreeDict = "/usr/share/dictd/freedict-eng-rus";

std::string tool(const char* name) {
    return std::string(TOOL_DIRECTORY) + "/" + name;
}

TEST(EndToEnd, AnImportedFreeDictFindsAWordInZant) {
    const std::string vocmake = tool("VocMake");
    const std::string zant = tool("zant");
    if (!std::filesystem::exists(std::string(kFreeDict) + ".index")) {
        GTEST_SKIP() << "dict-freedict-eng-rus is not installed (scripts/setup installs it)";
    }
    if (!std::filesystem::exists(vocmake)) GTEST_SKIP() << "VocMake is not built yet";
    if (!std::filesystem::exists(zant))
        GTEST_SKIP() << "zant (the key-script runner) is not built yet";

    test::ScratchFolder drive;
    const test::ProgramRun import = run_command(std::string(VOCIMPORT_PROGRAM) + " " + kFreeDict +
                                                " " + shell_quoted(drive.path("FREEDICT.TXT")));
    ASSERT_EQ(import.exit_code, 0) << import.output;
    const std::string text = test::read_file(drive.path("FREEDICT.TXT"));
    ASSERT_NE(text.find("\r\nhouse\r\n/haus/ " + cp866(u8"дом") + "\r\n"), std::string::npos);

    const test::ProgramRun make = run_command("cd " + shell_quoted(drive.path("")) + " && " +
                                              shell_quoted(vocmake) + " FREEDICT.TXT FREEDICT.DIC");
    ASSERT_EQ(make.exit_code, 0) << make.output;

    test::write_file(drive.path("PAGE.TXT"), "my house is big\r\n");
    test::write_file(drive.path("LOOKUP.KEY"), "start FREEDICT.DIC\n"
                                               "text PAGE.TXT\n"
                                               "cursor 0 4\n"
                                               "key Alt-Space\n"
                                               "screen\n");
    const test::ProgramRun look =
        run_command(shell_quoted(zant) + " --script " + shell_quoted(drive.path("LOOKUP.KEY")) +
                    " --drive " + shell_quoted(drive.path("")));
    ASSERT_EQ(look.exit_code, 0) << look.output;
    // The pop-up picked the word under the cursor and shows its row: headword and translation.
    EXPECT_NE(look.output.find("Сохранить слово : house"), std::string::npos) << look.output;
    bool row_found = false;
    std::istringstream screen(look.output);
    for (std::string row; std::getline(screen, row);) {
        row_found = row_found || (row.find("│ house ") != std::string::npos &&
                                  row.find("│ /haus/ дом ") != std::string::npos);
    }
    EXPECT_TRUE(row_found) << look.output;
}

} // namespace
} // namespace importer
