// Debian's FreeDict English-Russian database imported, built with VocMake, and looked up in ZANT
// through its key-script runner.
#include "test_support.h"
#include "tests/support/cp866.h"
#include "tests/support/process.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

namespace importer {
namespace {

using support::cp866;

// The path without a suffix: the test adds .index to look for the database, and the importer is
// given the bare path.
constexpr const char* kFreeDict = "/usr/share/dictd/freedict-eng-rus";

std::string tool(const char* name) {
    return std::string(TOOL_DIRECTORY) + "/" + name;
}

// Each stage reads what the one before it wrote, so every exit code is asserted before the next
// program starts. A missing database or tool skips the test instead of failing it.
TEST(EndToEnd, AnImportedFreeDictFindsAWordInZant) {
    const std::string vocmake = tool("VocMake");
    const std::string zant = tool("zant");
    if (!std::filesystem::exists(std::string(kFreeDict) + ".index")) {
        GTEST_SKIP() << "dict-freedict-eng-rus is not installed (scripts/setup installs it)";
    }
    if (!std::filesystem::exists(vocmake)) GTEST_SKIP() << "VocMake is not built yet";
    if (!std::filesystem::exists(zant))
        GTEST_SKIP() << "zant (the key-script runner) is not built yet";

    // One temporary folder holds all the files and serves as the drive that ZANT sees.
    support::TempFolder drive;
    const support::ProcessResult import = support::run_process(
        VOCIMPORT_PROGRAM, {kFreeDict, drive.file("FREEDICT.TXT")}, {.with_errors = true});
    ASSERT_EQ(import.exit_code, 0) << import.output;
    const std::string text = test::read_file(drive.file("FREEDICT.TXT"));
    // The line break in front makes house a whole line, so that a longer word ending in the same
    // letters cannot match. The file is CP866 with CR LF, hence the converted translation.
    ASSERT_NE(text.find("\r\nhouse\r\n/haus/ " + cp866(u8"дом") + "\r\n"), std::string::npos);

    // The file names are relative, so VocMake has to run inside the folder.
    const support::ProcessResult make =
        support::run_process(vocmake, {"FREEDICT.TXT", "FREEDICT.DIC"},
                             {.directory = drive.path(), .with_errors = true});
    ASSERT_EQ(make.exit_code, 0) << make.output;

    // Counted from zero, column 4 of this line is the o of house, which is where the script puts
    // the cursor.
    test::write_file(drive.file("PAGE.TXT"), "my house is big\r\n");
    test::write_file(drive.file("LOOKUP.KEY"), "start FREEDICT.DIC\n"
                                               "text PAGE.TXT\n"
                                               "cursor 0 4\n"
                                               "key Alt-Space\n"
                                               "screen\n");
    const support::ProcessResult look =
        support::run_process(zant, {"--script", drive.file("LOOKUP.KEY"), "--drive", drive.path()},
                             {.with_errors = true});
    ASSERT_EQ(look.exit_code, 0) << look.output;
    // The pop-up picked the word under the cursor and shows its row: headword and translation.
    EXPECT_NE(look.output.find("Сохранить слово : house"), std::string::npos) << look.output;
    // Headword and translation must stand in the same row, so the screen is searched line by line.
    // The bar before each text ties it to the start of its column.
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
