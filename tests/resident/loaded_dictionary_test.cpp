// The dictionary in ZANT's fixed memory: the composed path, opening and checking, records fetched
// through the index and the cache, damaged files, and the largest dictionary.
#include "zant_test.h"

#include "dictionary/format.h"
#include "resident/zant.h"

#include <cstddef>
#include <cstdio>
#include <cstring>

namespace zant_test {
namespace {

namespace df = dictionary;

struct PathCase {
    const char* program_directory;
    const char* name;
    const char* path;
};

class ComposedPath : public testing::TestWithParam<PathCase> {};

TEST_P(ComposedPath, CompletesDirectoryAndExtension) {
    platform::sim::Machine pc;
    resident::DosFile file(pc, nullptr, nullptr);
    resident::LoadedDictionary dictionary(file);
    std::string program_path = GetParam().program_directory;
    dictionary.set_program_directory(reinterpret_cast<const uint8_t*>(program_path.data()),
                                     uint8_t(program_path.size()));
    dictionary.name().assign(GetParam().name);
    EXPECT_STREQ(dictionary.compose_path(), GetParam().path);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ComposedPath,
    testing::Values(PathCase{"C:\\TOOLS\\ZANT.EXE", "WORDS", "C:\\TOOLS\\WORDS.DIC"},
                    PathCase{"C:\\TOOLS\\ZANT.EXE", "D:\\DICT\\WORDS", "D:\\DICT\\WORDS.DIC"},
                    PathCase{"C:\\TOOLS\\ZANT.EXE", "A:WORDS", "A:WORDS.DIC"},
                    PathCase{"C:\\TOOLS\\ZANT.EXE", "WORDS.VOC", "C:\\TOOLS\\WORDS.VOC"},
                    PathCase{"C:\\TOOLS\\ZANT.EXE", "LONGERNAME12", "C:\\TOOLS\\LONGERNA.DIC"},
                    PathCase{"C:\\TOOLS\\ZANT.EXE", "WORDS.HTML", "C:\\TOOLS\\WORDS.HTM"},
                    PathCase{"C:\\TOOLS\\ZANT.EXE", "WORDS.", "C:\\TOOLS\\WORDS."},
                    PathCase{"C:\\TOOLS\\ZANT.EXE", "..\\WORDS", "..\\WORDS.DIC"},
                    PathCase{"C:\\TOOLS\\ZANT.EXE", "DIR.X\\WORDS", "DIR.X\\WORDS.DIC"},
                    PathCase{"C:ZANT.EXE", "WORDS", "C:WORDS.DIC"},
                    // DOS 2 passes no program path: the current directory is searched.
                    PathCase{"", "WORDS", "WORDS.DIC"}));

// A name without directory is looked for beside the program file, not in the current directory.
TEST_F(ZantTest, DictionaryIsLookedForInTheProgramDirectory) {
    std::filesystem::create_directories(drive_ / "TOOLS");
    make_dictionary("five", "TOOLS/WORDS");
    ASSERT_EQ(session().start_zant("WORDS", "C:\\TOOLS\\ZANT.EXE").outcome,
              platform::sim::Outcome::resident);
    session().key("Alt-Space");
    session().then([&] {
        EXPECT_TRUE(zant().dictionary().loaded());
        EXPECT_EQ(cells(2, 0, 6), "│ five");
    });
    session().run();
}

TEST_F(ZantTest, DictionaryInTheCurrentDirectoryOnlyIsNotFound) {
    std::filesystem::create_directories(drive_ / "TOOLS");
    make_dictionary("five", "WORDS");
    ASSERT_EQ(session().start_zant("WORDS", "C:\\TOOLS\\ZANT.EXE").outcome,
              platform::sim::Outcome::resident);
    session().key("Alt-Space");
    session().then([&] { EXPECT_EQ(row(14), " Файл не найден:WORDS"); });
    session().key("Esc");
    session().run();
}

TEST_F(ZantTest, DosTwoLooksInTheCurrentDirectory) {
    config_.dos = {2, 11};
    make_dictionary("five", "WORDS");
    start("WORDS");
    session().key("Alt-Space");
    session().then([&] { EXPECT_TRUE(zant().dictionary().loaded()); });
    session().run();
}

// The error at the first pop-up, then the empty window: no titles, no bottom line, and the
// headword panel as wide as before any dictionary (20).
TEST_F(ZantTest, MissingDictionaryIsReportedAtTheFirstPopup) {
    start("NOSUCH", {"a house"}, 0, 3);
    session().key("Alt-Space");
    session().then([&] {
        EXPECT_EQ(row(0), "ESC - Выход");
        EXPECT_EQ(row(14), " Файл не найден:NOSUCH");
        EXPECT_EQ(attributes(14, 1, 21), std::vector<uint8_t>(21, 0xBC));
        ASSERT_EQ(pc().tones().size(), 1u);
        EXPECT_NEAR(double(pc().tones()[0].frequency_hz), 947.0, 1.0);
        EXPECT_GE(pc().tones()[0].length_ticks, 3u);
        EXPECT_LE(pc().tones()[0].length_ticks, 4u);
    });
    session().key("Enter"); // only ESC dismisses the error
    session().then([&] { EXPECT_EQ(row(14), " Файл не найден:NOSUCH"); });
    session().key("Esc");
    session().then([&] {
        EXPECT_EQ(row(0),
                  "ESC - Выход  ^D - Удалить из памяти  ^L - Загрузить словарь  Enter - Экран");
        EXPECT_EQ(row(1), "╒" + repeat("═", 20) + "╕╒" + repeat("═", 56) + "╕");
        EXPECT_EQ(row(2), list_row("", 20, ""));
        EXPECT_EQ(row(14), "");
        EXPECT_FALSE(zant().dictionary().loaded());
    });
    // Without a dictionary, letters, TAB, Enter and the arrows do nothing.
    for (const char* key : {"a", "Tab", "Enter", "Down", "PgDn", "Right", "Ctrl-Enter"})
        session().key(key);
    session().then([&] {
        EXPECT_EQ(row(2), list_row("", 20, ""));
        EXPECT_EQ(row(0),
                  "ESC - Выход  ^D - Удалить из памяти  ^L - Загрузить словарь  Enter - Экран");
        EXPECT_EQ(pc().tones().size(), 1u);
    });
    session().key("Esc");
    session().then([&] {
        EXPECT_EQ(row(0), "a house");
        EXPECT_EQ(typed(), "");
    });
    session().run();
}

// The next pop-up does not try the missing file again.
TEST_F(ZantTest, DeferredLoadIsTriedOnce) {
    start("NOSUCH", {"a house"}, 0, 3);
    session().key("Alt-Space");
    session().key("Esc");
    session().key("Esc");
    session().key("Alt-Space");
    session().then([&] {
        EXPECT_EQ(row(14), "");
        EXPECT_EQ(pc().tones().size(), 1u);
    });
    session().run();
}

struct DamageCase {
    const char* name;
    size_t offset; // of the byte changed; SIZE_MAX: the file gets one byte more
    int change;    // added to the byte; or, with `cut`, bytes cut off the end
    bool cut;
    const char* message; // on row 14; "" when the file loads
};

class DamagedHeader : public ZantTest, public testing::WithParamInterface<DamageCase> {};

TEST_P(DamagedHeader, IsRefusedOrAccepted) {
    make_dictionary("five", "FIVE");
    std::vector<uint8_t> bytes = read_file("FIVE.DIC");
    const DamageCase& damage = GetParam();
    if (damage.cut)
        bytes.resize(bytes.size() - size_t(damage.change));
    else if (damage.offset == SIZE_MAX)
        bytes.push_back(0);
    else
        bytes[damage.offset] = uint8_t(bytes[damage.offset] + damage.change);
    write_file("FIVE.DIC", bytes);
    start("FIVE", {""});
    session().key("Alt-Space");
    session().then([&] {
        if (*damage.message) {
            EXPECT_EQ(row(14), std::string(" ") + damage.message);
            EXPECT_FALSE(zant().dictionary().loaded());
        } else {
            EXPECT_TRUE(zant().dictionary().loaded());
            EXPECT_EQ(cells(2, 0, 6), "│ five");
        }
    });
    session().key("Esc");
    session().then([&] {
        if (*damage.message) {
            EXPECT_EQ(row(1), "╒" + repeat("═", 20) + "╕╒" + repeat("═", 56) + "╕");
        }
    });
    session().run();
}

INSTANTIATE_TEST_SUITE_P(
    Table, DamagedHeader,
    testing::Values(
        DamageCase{"FirstByte", 0, 0x33, false, ""},
        DamageCase{"SignatureCase", df::kSignatureOffset, 0x20, false,
                   "Ошибочная структура файла:FIVE"},
        DamageCase{"SignatureLastByte", df::kSignatureOffset + df::kSignatureSize - 1, 1, false,
                   "Ошибочная структура файла:FIVE"},
        DamageCase{"OneByteLonger", SIZE_MAX, 0, false, "Ошибочная структура файла:FIVE"},
        DamageCase{"OneByteShorter", 0, 1, true, "Ошибочная структура файла:FIVE"},
        DamageCase{"ShorterThanAHeader", 0, 100, true, "Ошибочная структура файла:FIVE"},
        DamageCase{"RecordedSize", df::kFileSizeOffset, 1, false,
                   "Ошибочная структура файла:FIVE"}),
    [](const testing::TestParamInfo<DamageCase>& info) { return std::string(info.param.name); });

TEST_F(ZantTest, ReadOnlyDictionaryIsNotFound) {
    make_dictionary("five", "FIVE");
    std::filesystem::permissions(drive_ / "FIVE.DIC", std::filesystem::perms::owner_read |
                                                          std::filesystem::perms::group_read);
    start("FIVE", {""});
    session().key("Alt-Space");
    session().then([&] { EXPECT_EQ(row(14), " Файл не найден:FIVE"); });
    session().key("Esc");
    session().run();
}

// A failed load keeps the width of the last dictionary that loaded.
TEST_F(ZantTest, FailedLoadKeepsThePanelWidth) {
    make_dictionary("words", "WORDS");
    start("WORDS", {""});
    session().key("Alt-Space");
    session().key("Ctrl-L");
    session().type("NOSUCH");
    session().key("Enter");
    session().then([&] { EXPECT_EQ(row(14), " Файл не найден:NOSUCH"); });
    session().key("Esc");
    session().then([&] {
        EXPECT_FALSE(zant().dictionary().loaded());
        EXPECT_EQ(row(1), "╒" + repeat("═", 13) + "╕╒" + repeat("═", 63) + "╕");
    });
    session().run();
}

// Where index entry n (from 1) holds its record's offset.
size_t index_offset_field(int n) {
    return df::kIndexOffset + sizeof(df::IndexEntry) * size_t(n - 1) +
           offsetof(df::IndexEntry, offset);
}

// five.DIC with index_step 1: record n starts where index entry n says.
size_t record_offset(const std::vector<uint8_t>& bytes, int n) {
    size_t entry = index_offset_field(n);
    return size_t(bytes[entry]) | size_t(bytes[entry + 1]) << 8 | size_t(bytes[entry + 2]) << 16;
}

struct RecordDamage {
    const char* name;
    int record;
    int field;      // 0: word_length; 1: translation_length
    uint16_t value; // written there
};

class DamagedRecord : public ZantTest, public testing::WithParamInterface<RecordDamage> {};

// Records 1 and 2 are drawn, record 3 cannot be read: the I/O error, and nothing read past the
// buffers (the sanitizers watch).
TEST_P(DamagedRecord, IsAnInputOutputError) {
    make_dictionary("five", "FIVE");
    std::vector<uint8_t> bytes = read_file("FIVE.DIC");
    size_t at = record_offset(bytes, GetParam().record);
    if (GetParam().field == 0) {
        bytes[at] = uint8_t(GetParam().value);
    } else {
        at += 1 + bytes[at];
        bytes[at] = uint8_t(GetParam().value);
        bytes[at + 1] = uint8_t(GetParam().value >> 8);
    }
    write_file("FIVE.DIC", bytes);
    start("FIVE", {""});
    session().key("Alt-Space");
    session().then([&] {
        EXPECT_EQ(row(14), " Ошибка ввода/вывода");
        EXPECT_TRUE(zant().dictionary().loaded());
    });
    session().key("Esc");
    session().then([&] {
        EXPECT_EQ(cells(2, 0, 6), "│ five");
        EXPECT_EQ(cells(3, 0, 6), "│ four");
        EXPECT_EQ(row(4), list_row("", 7, ""));
    });
    session().key("Esc");
    session().run();
}

INSTANTIATE_TEST_SUITE_P(Table, DamagedRecord,
                         testing::Values(RecordDamage{"HeadwordOf41", 3, 0, 41},
                                         RecordDamage{"HeadwordOf255", 3, 0, 255},
                                         RecordDamage{"HeadwordOf0", 3, 0, 0},
                                         RecordDamage{"TranslationOf513", 3, 1, 513},
                                         RecordDamage{"TranslationOf65535", 3, 1, 65535}),
                         [](const testing::TestParamInfo<RecordDamage>& info) {
                             return std::string(info.param.name);
                         });

struct WidthCase {
    uint16_t stored;
    int shown;
};

class ColumnWidth : public ZantTest, public testing::WithParamInterface<WidthCase> {};

TEST_P(ColumnWidth, IsClampedToTwoToTwenty) {
    make_dictionary("five", "FIVE");
    std::vector<uint8_t> bytes = read_file("FIVE.DIC");
    bytes[df::kColumnWidthOffset] = uint8_t(GetParam().stored);
    bytes[df::kColumnWidthOffset + 1] = uint8_t(GetParam().stored >> 8);
    write_file("FIVE.DIC", bytes);
    start("FIVE", {""});
    session().key("Alt-Space");
    session().then([&] {
        int w = GetParam().shown;
        EXPECT_EQ(zant().dictionary().column_width(), w);
        EXPECT_EQ(cells(13, 0, w + 3), "╘" + repeat("═", w) + "╛╘");
        EXPECT_EQ(attributes(2, 1, w), std::vector<uint8_t>(size_t(w), 0x1E));
    });
    session().key("End");
    session().key("Right");
    session().key("Tab");
    session().key("Esc");
    session().run();
}

INSTANTIATE_TEST_SUITE_P(Table, ColumnWidth,
                         testing::Values(WidthCase{0, 2}, WidthCase{1, 2}, WidthCase{2, 2},
                                         WidthCase{20, 20}, WidthCase{21, 20},
                                         WidthCase{0xFFFF, 20}));

// An index step of 0 with records, or a record count past the records: the fetch reports the
// error instead of dividing by zero or reading outside the index.
TEST_F(ZantTest, IndexStepZeroWithRecordsIsAnError) {
    make_dictionary("five", "FIVE");
    std::vector<uint8_t> bytes = read_file("FIVE.DIC");
    bytes[df::kIndexStepOffset] = 0;
    bytes[df::kIndexStepOffset + 1] = 0;
    write_file("FIVE.DIC", bytes);
    start("FIVE", {""});
    session().key("Alt-Space");
    session().then([&] { EXPECT_EQ(row(14), " Ошибка ввода/вывода"); });
    session().key("Esc");
    // The index names no block, so the search fails at once: only its tone.
    session().type("f");
    session().then([&] {
        EXPECT_EQ(row(14).substr(0, 3), "TAB");
        EXPECT_EQ(pc().tones().size(), 2u);
    });
    session().key("Esc");
    session().run();
}

TEST_F(ZantTest, RecordCountBeyondTheRecordsIsAnError) {
    make_dictionary("five", "FIVE");
    std::vector<uint8_t> bytes = read_file("FIVE.DIC");
    bytes[df::kRecordCountOffset] = 6;
    size_t entry6 = index_offset_field(6);
    bytes[entry6] = uint8_t(bytes.size());
    bytes[entry6 + 1] = uint8_t(bytes.size() >> 8);
    write_file("FIVE.DIC", bytes);
    start("FIVE", {""});
    session().key("Alt-Space"); // the first page needs record 6
    session().then([&] { EXPECT_EQ(row(14), " Ошибка ввода/вывода"); });
    session().key("Esc");
    session().then([&] { EXPECT_EQ(row(14).substr(0, 3), "TAB"); });
    session().key("End");
    session().then([&] { EXPECT_EQ(row(14), " Ошибка ввода/вывода"); });
    session().key("Esc");
    session().key("Esc");
    session().run();
}

// A dictionary without records: empty panels in which search, paging, TAB and Ctrl-Enter do
// nothing; the screen pointer still works.
TEST_F(ZantTest, EmptyDictionaryGivesEmptyPanels) {
    make_dictionary(std::vector<std::pair<std::string, std::string>>{}, "EMPTY");
    ASSERT_EQ(read_file("EMPTY.DIC").size(), 4046u);
    start("EMPTY", {"a house"}, 0, 3);
    session().key("Alt-Space");
    session().then([&] {
        EXPECT_TRUE(zant().dictionary().loaded());
        EXPECT_EQ(row(2), list_row("", 2, ""));
        EXPECT_EQ(cells(13, 26, 28), "F6 - Сохранить слово : house");
    });
    for (const char* key :
         {"b", "Home", "End", "PgUp", "PgDn", "Up", "Down", "Right", "Tab", "Ctrl-Enter"})
        session().key(key);
    session().then([&] {
        EXPECT_EQ(row(2), list_row("", 2, ""));
        EXPECT_EQ(row(14).find("Ошибка"), std::string::npos);
        EXPECT_EQ(pc().tones().size(), 0u);
        EXPECT_EQ(cells(14, 29, 8), "        ");
    });
    session().key("Enter");
    session().key("Left");
    session().then([&] {
        EXPECT_EQ(row(0), "a house");
        EXPECT_EQ(pc().cursor().column, 38);
        EXPECT_TRUE(pc().cursor().visible());
    });
    session().key("Esc");
    session().then([&] {
        EXPECT_EQ(typed(), "");
        EXPECT_EQ(pc().cursor().column, 3);
    });
    session().run();
}

// w00001 to w50000: index_step 100. Fetches run inside a pop-up, where ZANT's file is open.
// A fetch reads from the start of the record's block, or from a record the cache knows.
TEST_F(ZantTest, FetchReadsFromTheBlockStartOrTheCache) {
    std::vector<std::pair<std::string, std::string>> entries;
    for (int i = 1; i <= 50000; ++i) {
        char word[8];
        std::snprintf(word, sizeof word, "w%05d", i);
        entries.emplace_back(word, "перевод " + std::to_string(i));
    }
    make_dictionary(entries, "BIG");
    start("BIG", {""});
    session().key("Alt-Space");
    session().then([&] {
        resident::LoadedDictionary& dictionary = zant().dictionary();
        resident::LineBuffer line;
        ASSERT_EQ(dictionary.header().index_step.get(), 100);
        struct Fetch {
            uint16_t record;
            uint32_t reads;
        };
        const Fetch fetches[] = {{149, 49},
                                 {150, 1},
                                 {120, 20},
                                 {150, 30},
                                 {99, 99},
                                 {100, 1},
                                 {101, 1},
                                 {50000, 100},
                                 {49901, 1},
                                 {1, 1},
                                 // The record fetched last, and the one before it, are known too.
                                 {5000, 100},
                                 {4999, 1},
                                 {4999, 1},
                                 {5000, 1},
                                 {5001, 1},
                                 {4998, 98}};
        for (const Fetch& fetch : fetches) {
            uint32_t before = dictionary.records_read();
            ASSERT_TRUE(dictionary.fetch_record(fetch.record, line));
            EXPECT_EQ(dictionary.records_read() - before, fetch.reads) << fetch.record;
            char word[8];
            std::snprintf(word, sizeof word, "w%05d", fetch.record);
            EXPECT_EQ(std::string(reinterpret_cast<const char*>(dictionary.headword().data()),
                                  dictionary.headword().length()),
                      word);
        }
    });
    session().run();
}

// w0001 to w5000 (index step 10), popped up on the page of records 1 to 11.
class NumberedDictionary : public ZantTest {
  protected:
    void SetUp() override {
        ZantTest::SetUp();
        std::vector<std::pair<std::string, std::string>> entries;
        for (int i = 1; i <= 5000; ++i)
            entries.emplace_back(word(i), "перевод " + std::to_string(i));
        make_dictionary(entries, "NUMBERED");
        start("NUMBERED", {""});
        session().key("Alt-Space");
    }
    static std::string word(int n) {
        char text[8];
        std::snprintf(text, sizeof text, "w%04d", n);
        return text;
    }
    std::string headword() {
        const dictionary::Headword& word = zant().dictionary().headword();
        return std::string(reinterpret_cast<const char*>(word.data()), word.length());
    }
    std::string translation() {
        resident::LoadedDictionary& dictionary = zant().dictionary();
        return std::string(reinterpret_cast<const char*>(dictionary.text_buffer()),
                           dictionary.translation_length());
    }
    // The record in memory is record n, whole, with its headword's display line.
    void expect_whole_record(int n) {
        EXPECT_EQ(headword(), word(n));
        EXPECT_EQ(translation(), cp866("перевод " + std::to_string(n)));
        const resident::HeadwordLine& line = zant().dictionary().headword_line();
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(line.data()), 6), " " + word(n));
    }
};

// A headword fetch reads what a whole fetch would; the whole fetch of the same record that
// follows reads nothing more and still gives all of it; any other fetch reads as usual.
TEST_F(NumberedDictionary, HeadwordFetchIsCompletedWithoutReadingTheRecordAgain) {
    struct Fetch {
        bool whole;
        uint16_t record;
        uint32_t reads;
    };
    const Fetch fetches[] = {{false, 115, 5}, {true, 115, 0},   {true, 115, 1},  {false, 116, 1},
                             {false, 117, 1}, {true, 116, 1},   {false, 118, 2}, {true, 117, 1},
                             {true, 118, 1},  {false, 140, 10}, {true, 139, 1},  {true, 140, 1}};
    size_t done = 0; // every fetch ran
    session().then([&] {
        resident::LoadedDictionary& dictionary = zant().dictionary();
        resident::LineBuffer line;
        ASSERT_EQ(dictionary.header().index_step.get(), 10);
        for (const Fetch& fetch : fetches) {
            uint32_t before = dictionary.records_read();
            ASSERT_TRUE(fetch.whole ? dictionary.fetch_record(fetch.record, line)
                                    : dictionary.fetch_headword(fetch.record));
            EXPECT_EQ(dictionary.records_read() - before, fetch.reads) << fetch.record;
            if (fetch.whole) {
                expect_whole_record(fetch.record);
            } else {
                EXPECT_EQ(headword(), word(fetch.record));
            }
            ++done;
        }
    });
    session().run();
    EXPECT_EQ(done, std::size(fetches));
}

// The search leaves the last record it looked at in memory, whole: the hit, the first record
// past a key that matches nothing, or the last record. Each key is searched as it is typed,
// one more character at a time.
TEST_F(NumberedDictionary, SearchLeavesTheLastRecordItReadWhole) {
    struct Search {
        std::string key;
        bool found;
        int in_memory;
    };
    const Search searches[] = {{"w0123", true, 123},
                               {"w01z", false, 200},
                               {"x", false, 5000},
                               {"W4", true, 4000},
                               {"w49999", false, 5000}};
    size_t done = 0; // a failed fetch would wait for ESC and end the run
    session().then([&] {
        for (const Search& search : searches) {
            const auto* key = reinterpret_cast<const uint8_t*>(search.key.data());
            uint16_t found = 0;
            bool hit = false;
            for (size_t length = 1; length <= search.key.size(); ++length)
                hit = zant().browser().find_word(key, uint8_t(length), found);
            EXPECT_EQ(hit, search.found) << search.key;
            if (search.found) {
                EXPECT_EQ(found, search.in_memory) << search.key;
            }
            expect_whole_record(search.in_memory);
            ++done;
        }
    });
    session().run();
    EXPECT_EQ(done, std::size(searches));
}

} // namespace
} // namespace zant_test
