/*
 * Checks how locate_input turns a name typed by the user into a dictionary format and the list of
 * its files. The name may be a base name or that of one of the files. Each test fills its own
 * folder with empty files, as only names and existence matter here, and compares the format, the
 * file list or the error message.
 */
#include "importer/input_files.h"
#include "tests/support/temp_folder.h"

#include "importer/import_error.h"
#include "test_support.h"

#include <gtest/gtest.h>

namespace importer {
namespace {

// GoogleTest builds a new fixture for each test, so files made in one are not there in the next.
// Within a test, make() can be called again to add files.
class InputFilesTest : public testing::Test {
  protected:
    void make(std::initializer_list<const char*> names) {
        for (const char* name : names)
            test::write_file(folder.file(name), "");
    }
    std::string at(const char* name) const { return folder.file(name); }

    // Turns a failure into its message, so that a table can compare it. "no error" matches none of
    // the expected messages, so a call that succeeds by mistake fails its row; exceptions of other
    // types pass through.
    std::string error_of(const std::string& input) const {
        try {
            locate_input(input);
        } catch (const ImportError& error) {
            return error.what();
        }
        return "no error";
    }

    support::TempFolder folder;
};

TEST_F(InputFilesTest, FindsADictdDatabaseByAnyOfItsNames) {
    make({"w.index", "w.dict.dz"});
    for (const char* input : {"w", "w.index", "w.dict.dz"}) {
        const InputFiles files = locate_input(at(input));
        EXPECT_EQ(files.format, "dictd") << input;
        // The list has a fixed order, index before data, whichever name was given. The extra
        // parentheses keep the comma inside the braces from splitting the macro's arguments.
        EXPECT_EQ(files.existing, (std::vector{at("w.index"), at("w.dict.dz")})) << input;
    }
}

TEST_F(InputFilesTest, PrefersThePlainDataFileWhenBothAreThere) {
    make({"w.index", "w.dict", "w.dict.dz"});
    EXPECT_EQ(locate_input(at("w")).existing, (std::vector{at("w.index"), at("w.dict")}));
}

TEST_F(InputFilesTest, FindsAStarDictDictionaryByAnyOfItsNames) {
    make({"s.ifo", "s.idx.gz", "s.dict.dz", "s.syn"});
    for (const char* input : {"s", "s.ifo", "s.idx.gz", "s.dict.dz", "s.syn"}) {
        const InputFiles files = locate_input(at(input));
        EXPECT_EQ(files.format, "StarDict") << input;
        EXPECT_EQ(files.existing,
                  (std::vector{at("s.ifo"), at("s.idx.gz"), at("s.dict.dz"), at("s.syn")}))
            << input;
    }
}

TEST_F(InputFilesTest, ANameThatIsItselfABaseNameIsTakenAsOne) {
    // "w.dict" looks like a data file, but no "w.index" exists, while "w.dict.index" does. The
    // ending may therefore be taken off only when that leads to a dictionary.
    make({"w.dict.index", "w.dict.dict"});
    EXPECT_EQ(locate_input(at("w.dict")).existing,
              (std::vector{at("w.dict.index"), at("w.dict.dict")}));
}

TEST_F(InputFilesTest, BothFormatsUnderOneName) {
    make({"b.index", "b.dict", "b.ifo", "b.idx"});
    EXPECT_EQ(locate_input(at("b")).format, "StarDict");
    // Both formats use the ending ".dict", so it decides nothing and StarDict wins as it does for
    // the bare name. The ending ".index" belongs to dictd alone.
    EXPECT_EQ(locate_input(at("b.dict")).format, "StarDict");
    EXPECT_EQ(locate_input(at("b.index")).format, "dictd");
    EXPECT_EQ(locate_input(at("b.idx")).format, "StarDict");
}

TEST_F(InputFilesTest, NamesWhatIsMissingOrUnknown) {
    make({"d.index", "s.ifo", "t.ifo", "t.idx", "notes.txt", "only.dict"});
    // The message names the first file that is missing: "s" has its .ifo and lacks .idx, "t" has
    // both and lacks .dict. A data file alone, like only.dict, exists but does not tell its
    // format, so it is reported as unknown and not as missing.
    const std::pair<std::string, std::string> cases[] = {
        {at("nothing"), "Файл не найден : " + at("nothing")},
        {at("nothing.index"), "Файл не найден : " + at("nothing.index")},
        {at("d"), "Файл не найден : " + at("d.dict")},
        {at("d.ifo"), "Файл не найден : " + at("d.ifo")},
        {at("s"), "Файл не найден : " + at("s.idx")},
        {at("t"), "Файл не найден : " + at("t.dict")},
        {at("notes.txt"), "Неизвестный формат словаря : " + at("notes.txt")},
        {at("only.dict"), "Неизвестный формат словаря : " + at("only.dict")},
        {folder.file(""), "Неизвестный формат словаря : " + folder.file("")},
    };
    for (const auto& [input, message] : cases)
        EXPECT_EQ(error_of(input), message) << input;
}

TEST_F(InputFilesTest, ListsTheFilesThatExist) {
    make({"s.ifo", "s.idx", "s.dict"});
    EXPECT_EQ(locate_input(at("s")).existing,
              std::vector<std::string>({at("s.ifo"), at("s.idx"), at("s.dict")}));
    // The synonym file is optional: without it the dictionary is accepted, and once it exists it
    // is listed last.
    make({"s.syn"});
    EXPECT_EQ(locate_input(at("s")).existing.back(), at("s.syn"));
}

} // namespace
} // namespace importer
