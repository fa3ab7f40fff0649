#include "importer/input_files.h"
#include "tests/support/temp_folder.h"

#include "importer/import_error.h"
#include "test_support.h"

#include <gtest/gtest.h>

namespace importer {
namespace {

class InputFilesTest : public testing::Test {
  protected:
    void make(std::initializer_list<const char*> names) {
        for (const char* name : names)
            test::write_file(folder.file(name), "");
    }
    std::string at(const char* name) const { return folder.file(name); }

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
        ASSERT_TRUE(std::holds_alternative<DictdFiles>(files)) << input;
        EXPECT_EQ(std::get<DictdFiles>(files).index, at("w.index")) << input;
        EXPECT_EQ(std::get<DictdFiles>(files).data, at("w.dict.dz")) << input;
    }
}

TEST_F(InputFilesTest, PrefersThePlainDataFileWhenBothAreThere) {
    make({"w.index", "w.dict", "w.dict.dz"});
    EXPECT_EQ(std::get<DictdFiles>(locate_input(at("w"))).data, at("w.dict"));
}

TEST_F(InputFilesTest, FindsAStarDictDictionaryByAnyOfItsNames) {
    make({"s.ifo", "s.idx.gz", "s.dict.dz", "s.syn"});
    for (const char* input : {"s", "s.ifo", "s.idx.gz", "s.dict.dz", "s.syn"}) {
        const InputFiles files = locate_input(at(input));
        ASSERT_TRUE(std::holds_alternative<StarDictFiles>(files)) << input;
        const auto& stardict = std::get<StarDictFiles>(files);
        EXPECT_EQ(stardict.ifo, at("s.ifo")) << input;
        EXPECT_EQ(stardict.idx, at("s.idx.gz")) << input;
        EXPECT_EQ(stardict.dict, at("s.dict.dz")) << input;
        EXPECT_EQ(stardict.syn, at("s.syn")) << input;
    }
}

TEST_F(InputFilesTest, ANameThatIsItselfABaseNameIsTakenAsOne) {
    make({"w.dict.index", "w.dict.dict"});
    EXPECT_EQ(std::get<DictdFiles>(locate_input(at("w.dict"))).index, at("w.dict.index"));
}

TEST_F(InputFilesTest, BothFormatsUnderOneName) {
    make({"b.index", "b.dict", "b.ifo", "b.idx"});
    EXPECT_TRUE(std::holds_alternative<StarDictFiles>(locate_input(at("b"))));
    EXPECT_TRUE(std::holds_alternative<StarDictFiles>(locate_input(at("b.dict"))));
    EXPECT_TRUE(std::holds_alternative<DictdFiles>(locate_input(at("b.index"))));
    EXPECT_TRUE(std::holds_alternative<StarDictFiles>(locate_input(at("b.idx"))));
}

TEST_F(InputFilesTest, NamesWhatIsMissingOrUnknown) {
    make({"d.index", "s.ifo", "t.ifo", "t.idx", "notes.txt", "only.dict"});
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
    EXPECT_EQ(existing_files(locate_input(at("s"))),
              std::vector<std::string>({at("s.ifo"), at("s.idx"), at("s.dict")}));
    make({"s.syn"});
    EXPECT_EQ(existing_files(locate_input(at("s"))).back(), at("s.syn"));
}

} // namespace
} // namespace importer
