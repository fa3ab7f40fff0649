/*
 * Checks how a dictionary named on the command line becomes a DOS file name on an emulated drive,
 * and where drive C: lives on the host. The tests build small folder trees in a temporary folder,
 * then compare the DOS name, drive letter and host folder returned, or the error text. Bare names
 * are resolved against the current folder first and drive C: second, so several tests change the
 * process's working directory. They must put it back before they end, because later tests in the
 * same process share it.
 */
#include "apps/terminal/drive_folders.h"
#include "tests/support/environment_variable.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

namespace terminal {
namespace {

namespace fs = std::filesystem;

using Environment = support::EnvironmentVariable;

// A file of one byte at `name` below the folder, its folders made first.
fs::path put_file(const fs::path& folder, const std::string& name) {
    // The parent folders have to exist before the stream opens, as a stream makes none. The
    // temporary stream closes at the end of its statement, so the byte is on disk when the path is
    // returned.
    fs::create_directories((folder / name).parent_path());
    std::ofstream(folder / name) << "x";
    return folder / name;
}

// An absolute XDG_DATA_HOME is used with "zant" appended. A null, empty or relative one is passed
// over for .local/share below HOME. The inner block ends the first override before the others
// begin.
TEST(DriveFolders, DriveCFollowsXdgDataHome) {
    {
        Environment xdg("XDG_DATA_HOME", "/data/me");
        EXPECT_EQ(default_drive_folder(), fs::path("/data/me/zant"));
    }
    Environment home("HOME", "/home/me");
    for (const char* xdg_value : {static_cast<const char*>(nullptr), "", "relative/path"}) {
        Environment xdg("XDG_DATA_HOME", xdg_value);
        EXPECT_EQ(default_drive_folder(), fs::path("/home/me/.local/share/zant"));
    }
}

TEST(DriveFolders, TheFolderIsMadeWhenMissing) {
    support::TempFolder t;
    const fs::path root = t.path();
    std::string error;
    fs::path folder = root / "a" / "zant";
    ASSERT_TRUE(prepare_drive_folder(folder, error)) << error;
    EXPECT_TRUE(fs::is_directory(folder));
    // A plain file stands where a parent folder would be needed, so the folder cannot be made and
    // an error text is due.
    EXPECT_FALSE(prepare_drive_folder(put_file(root, "plain") / "zant", error));
    EXPECT_FALSE(error.empty());
}

// Names are put in upper case and must fit eight characters and three: "12345678.123" just fits,
// while a ninth character or a fourth in the extension is refused. A dot needs something on both
// sides, and the last case is Cyrillic in UTF-8.
TEST(DriveFolders, DosNamesOfHostFiles) {
    const struct {
        const char* host;
        const char* dos;
    } cases[] = {
        {"mueller.dic", "MUELLER.DIC"},
        {"Words.Dic", "WORDS.DIC"},
        {"NOTES", "NOTES"},
        {"a-b_c.d", "A-B_C.D"},
        {"12345678.123", "12345678.123"},
        {"123456789.dic", nullptr},
        {"m.dict", nullptr},
        {"two.dots.dic", nullptr},
        {"with space.dic", nullptr},
        {".dic", nullptr},
        {"trailing.", nullptr},
        {"\xD1\x81\xD0\xBB.dic", nullptr},
    };
    for (const auto& c : cases) {
        auto name = dos_file_name(c.host);
        // A null `dos` in the table means that the host name must be refused.
        if (c.dos)
            EXPECT_EQ(name, std::optional<std::string>(c.dos)) << c.host;
        else
            EXPECT_FALSE(name.has_value()) << c.host;
    }
}

TEST(DriveFolders, AHostPathBecomesAFileOnAFurtherDrive) {
    support::TempFolder t;
    const fs::path root = t.path();
    fs::path drive_c = root / "c";
    fs::create_directories(drive_c);
    put_file(root, "dicts/Mueller.dic");
    put_file(root, "c/WORDS.DIC");
    std::string error;
    DictionaryDrive d;

    ASSERT_TRUE(dictionary_drive((root / "dicts/Mueller.dic").string(), drive_c, d, error));
    EXPECT_EQ(d.dos_name, "D:\\MUELLER.DIC");
    EXPECT_EQ(d.letter, 'D');
    // The folder comes back in canonical form, so a symbolic link in the temporary path cannot
    // make the comparison fail.
    EXPECT_EQ(d.folder, fs::canonical(root / "dicts"));

    // Only the file's own name is matched without regard to case, not its folders'.
    EXPECT_FALSE(dictionary_drive((root / "DICTS/MUELLER.dic").string(), drive_c, d, error));
    ASSERT_TRUE(dictionary_drive((root / "dicts/MUELLER.dic").string(), drive_c, d, error));
    EXPECT_EQ(d.dos_name, "D:\\MUELLER.DIC");
    ASSERT_TRUE(dictionary_drive((drive_c / "WORDS.DIC").string(), drive_c, d, error));
    EXPECT_EQ(d.dos_name, "C:\\WORDS.DIC"); // drive C:'s own folder needs no further drive
    // A letter of 0 means that no drive has to be added to C:.
    EXPECT_EQ(d.letter, 0);

    // The checks up to the restoring call are EXPECTs, which carry on after a failure; an ASSERT
    // here could return with the wrong working directory.
    fs::path cwd = fs::current_path();
    fs::current_path(root / "dicts");
    EXPECT_TRUE(dictionary_drive("../dicts/Mueller.dic", drive_c, d, error));
    EXPECT_EQ(d.dos_name, "D:\\MUELLER.DIC");
    EXPECT_TRUE(dictionary_drive("mueller.DIC", drive_c, d, error)); // a DOS name has no case
    EXPECT_EQ(d.dos_name, "D:\\MUELLER.DIC");
    EXPECT_EQ(d.folder, fs::canonical(root / "dicts"));
    EXPECT_FALSE(dictionary_drive("OTHER.DIC", drive_c, d, error)); // neither here nor on C:
    fs::current_path(cwd);
}

TEST(DriveFolders, ANameWithoutExtensionIsTheDicFileHereBeforeDriveC) {
    support::TempFolder t;
    const fs::path root = t.path();
    fs::path drive_c = root / "c";
    // MUELLER.DIC is in both places to show which wins, and OTHER.DIC on drive C: alone to show
    // the fallback. "notes" also exists without an extension, yet the name must lead to notes.dic.
    for (const char* file : {"c/MUELLER.DIC", "c/OTHER.DIC", "here/mueller.dic", "here/notes",
                             "here/notes.dic", "here/sub/Small.Dic"})
        put_file(root, file);
    const struct {
        const char* argument;
        const char* dos_name;
        char letter;
    } cases[] = {
        {"mueller", "D:\\MUELLER.DIC", 'D'}, // the file just built here, not drive C:'s
        {"MUELLER", "D:\\MUELLER.DIC", 'D'},
        {"notes", "D:\\NOTES.DIC", 'D'}, // ZANT would add .DIC to NOTES as well
        {"sub/small", "D:\\SMALL.DIC", 'D'},
        {"other", "C:\\OTHER.DIC", 0}, // not here: drive C:'s
        {"Other.dic", "C:\\OTHER.DIC", 0},
    };
    fs::path cwd = fs::current_path();
    fs::current_path(root / "here");
    // The result and the error are new in each round, so nothing left from one case can satisfy
    // the next.
    for (const auto& c : cases) {
        std::string error;
        DictionaryDrive d;
        EXPECT_TRUE(dictionary_drive(c.argument, drive_c, d, error)) << c.argument << ": " << error;
        EXPECT_EQ(d.dos_name, c.dos_name) << c.argument;
        EXPECT_EQ(d.letter, c.letter) << c.argument;
    }
    fs::current_path(cwd);
}

TEST(DriveFolders, PathsThatCannotBeServedAreRefused) {
    support::TempFolder t;
    const fs::path root = t.path();
    put_file(root, "long-file-name.dic");
    std::string error;
    DictionaryDrive d;
    // This file exists, so the refusal comes from its name: 14 characters before the dot, where
    // DOS allows 8.
    EXPECT_FALSE(dictionary_drive((root / "long-file-name.dic").string(), root, d, error));
    EXPECT_NE(error.find("not a DOS name"), std::string::npos);
    EXPECT_FALSE(dictionary_drive((root / "missing/x.dic").string(), root, d, error));
    // An argument with a folder is looked for in that one place, so the message names neither the
    // current folder nor drive C:.
    EXPECT_EQ(error, "no dictionary " + (root / "missing/x.dic").string() + ": looked for " +
                         (root / "missing/x.dic").string() + ", in any letter case");
}

TEST(DriveFolders, ABareNameInNeitherPlaceIsRefusedNamingWhereItWasLookedFor) {
    support::TempFolder t;
    const fs::path root = t.path();
    fs::create_directories(root / "c");
    fs::create_directories(root / "here");
    // The right stem with another extension must not be taken for "nosuch".
    put_file(root, "c/NOSUCH.TXT");
    fs::path cwd = fs::current_path();
    fs::current_path(root / "here");
    std::string error;
    DictionaryDrive d;
    EXPECT_FALSE(dictionary_drive("nosuch", root / "c", d, error));
    // The folder is read back from the process, since that spelling can differ from the test's own
    // path when links are involved.
    EXPECT_EQ(error, "no dictionary nosuch: looked for nosuch and nosuch.DIC in " +
                         fs::current_path().string() + " and in drive C: (" +
                         (root / "c").string() + "), in any letter case");
    // A name that has an extension is tried as it stands, with no .DIC form added, so the message
    // lists a single name.
    EXPECT_FALSE(dictionary_drive("mueller.txt", root / "c", d, error));
    EXPECT_NE(error.find(": looked for mueller.txt in "), std::string::npos) << error;
    fs::current_path(cwd);
}

} // namespace
} // namespace terminal
