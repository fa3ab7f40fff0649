// Faults of the simulated DOS put in ZANT's way inside the pop-up: an open that meets a critical
// error, a read error in the header or at a record, a notes file whose write fails or finds the
// disk full after N bytes, a notes file that cannot be made. Each shows its one message on the
// error line, keeps what the failure handling keeps, and changes no file beyond what it allows.
#include "tests/resident/zant_test.h"
#include "tests/robustness/tool_process.h"

#include "resident/zant.h"

#include <cstdio>

namespace robustness {
namespace {

using platform::sim::FileFault;
using zant_test::ZantTest;

const std::string kIoError = " Ошибка ввода/вывода";

class DictionaryFaults : public ZantTest {
  protected:
    // item0001 to item3000 with translations of 300 bytes, so that the records a key needs lie
    // in sectors that DOS has not read yet; as C:\WORDS.DIC, ZANT started with it.
    void start_with_words() {
        std::vector<std::pair<std::string, std::string>> entries;
        for (int i = 1; i <= 3000; ++i) {
            char word[16];
            std::snprintf(word, sizeof word, "item%04d", i);
            entries.emplace_back(word, std::string(300, 'x'));
        }
        make_dictionary(entries, "WORDS");
        start("WORDS", {""});
    }
    bool loaded() { return zant().dictionary().loaded(); }
};

// The first DOS call of the deferred load is the open; a critical error there is answered
// "fail" inside the pop-up, and the open counts as failed.
TEST_F(DictionaryFaults, OpenMeetingACriticalErrorIsNotFound) {
    start_with_words();
    session().then([&] { pc().inject_critical_error(1); });
    count_fault();
    session().key("Alt-Space");
    session().then([&] {
        EXPECT_EQ(row(14), " Файл не найден:WORDS");
        EXPECT_EQ(pc().critical_error_prompts(), 0u);
    });
    session().key("Esc");
    session().then([&] { EXPECT_FALSE(loaded()); });
    // Nothing of the fault remains: the same name loads at the next try.
    session().key("Ctrl-L");
    session().key("Enter");
    session().then([&] { EXPECT_TRUE(loaded()); });
    session().run();
}

TEST_F(DictionaryFaults, UnreadableHeaderIsABadStructure) {
    start_with_words();
    session().then([&] { pc().set_file_fault("C:\\WORDS.DIC", {FileFault::Kind::read_error}); });
    count_fault();
    session().key("Alt-Space");
    session().then([&] { EXPECT_EQ(row(14), " Ошибочная структура файла:WORDS"); });
    session().key("Esc");
    session().then([&] {
        EXPECT_FALSE(loaded());
        EXPECT_EQ(pc().critical_error_prompts(), 0u);
        pc().clear_file_faults();
    });
    session().key("Ctrl-L");
    session().key("Enter");
    session().then([&] { EXPECT_TRUE(loaded()); });
    session().run();
}

// A read error while records are read for a key: the error line, ESC, the dictionary still
// loaded and the page as it was; once the error is gone the same key works.
struct RecordFault {
    const char* name;
    const char* typed_before; // in the search field before the fault
    const char* key;          // that meets it
    const char* row_after;    // the start of row 2 once the key worked
};

void PrintTo(const RecordFault& fault, std::ostream* out) {
    *out << fault.name;
}

class RecordReadError : public DictionaryFaults, public testing::WithParamInterface<RecordFault> {};

TEST_P(RecordReadError, StopsTheOperationAndKeepsTheDictionary) {
    start_with_words();
    const std::vector<uint8_t> dictionary = read_file("WORDS.DIC");
    session().key("Alt-Space");
    session().type(GetParam().typed_before);
    std::string page;
    session().then([&] {
        ASSERT_TRUE(loaded());
        page = row(2);
        pc().set_file_fault("C:\\WORDS.DIC", {FileFault::Kind::read_error});
    });
    count_fault();
    session().key(GetParam().key);
    session().then([&] { EXPECT_EQ(row(14), kIoError); });
    session().key("Esc");
    session().then([&] {
        EXPECT_TRUE(loaded());
        EXPECT_EQ(row(2), page);
        EXPECT_EQ(pc().critical_error_prompts(), 0u);
        pc().clear_file_faults();
    });
    session().key(GetParam().key);
    session().then([&] {
        EXPECT_NE(row(14), kIoError);
        EXPECT_EQ(row(2).substr(0, std::string(GetParam().row_after).size()), GetParam().row_after);
    });
    session().run();
    EXPECT_EQ(read_file("WORDS.DIC"), dictionary); // opened for reading and writing, not written
}

INSTANTIATE_TEST_SUITE_P(
    Keys, RecordReadError,
    testing::Values(RecordFault{"PageDown", "", "PgDn", "│ item0012"},
                    RecordFault{"End", "", "End", "│ item2990"},
                    // "item2" is searched from the hit of "item" on: far past the first page.
                    RecordFault{"Search", "item", "2", "│ item1999"}),
    [](const testing::TestParamInfo<RecordFault>& info) { return std::string(info.param.name); });

// F6 with the notes file's writes failing after N bytes, either as a write fault (a critical
// error) or as a full disk (a short count): "Ошибка ввода/вывода" unless the whole line got
// through; the file keeps what it held, followed by at most N bytes of the line.
struct NotesFault {
    FileFault::Kind kind;
    uint32_t after;
};

void PrintTo(const NotesFault& fault, std::ostream* out) {
    *out << (fault.kind == FileFault::Kind::write_error ? "write fault" : "disk full") << " after "
         << fault.after;
}

class NotesWriteFault : public ZantTest, public testing::WithParamInterface<NotesFault> {};

const std::string kOldNotes = "apple\r\n";
const std::string kNewLine = "house\r\n";

TEST_P(NotesWriteFault, ReportsAnyLineThatDidNotGetThrough) {
    std::filesystem::create_directories(drive_ / "TOOLS");
    make_dictionary("words", "TOOLS/WORDS");
    write_file("TOOLS/NOTES", std::vector<uint8_t>(kOldNotes.begin(), kOldNotes.end()));
    ASSERT_EQ(session().start_zant("WORDS", "C:\\TOOLS\\ZANT.EXE").outcome,
              platform::sim::Outcome::resident);
    session().foreground().lines = {"a house"};
    session().foreground().cursor_column = 3;
    session().key("Alt-Space");
    session().then([&] {
        pc().set_file_fault("C:\\TOOLS\\NOTES", {GetParam().kind, GetParam().after});
    });
    count_fault();
    session().key("F6");
    session().then([&] {
        const bool whole = GetParam().after >= kNewLine.size();
        EXPECT_EQ(row(14) == kIoError, !whole) << row(14);
        std::vector<uint8_t> bytes = read_file("TOOLS/NOTES");
        const std::string notes(bytes.begin(), bytes.end());
        ASSERT_GE(notes.size(), kOldNotes.size());
        EXPECT_EQ(notes.substr(0, kOldNotes.size()), kOldNotes);
        const std::string added = notes.substr(kOldNotes.size());
        EXPECT_LE(added.size(), GetParam().after);
        EXPECT_EQ(added, kNewLine.substr(0, added.size()));
        if (whole) {
            EXPECT_EQ(added, kNewLine);
        }
        EXPECT_EQ(pc().critical_error_prompts(), 0u);
    });
    session().key("Esc");
    session().then([&] { EXPECT_TRUE(zant().dictionary().loaded()); });
    session().run();
}

std::vector<NotesFault> notes_faults() {
    std::vector<NotesFault> faults;
    for (FileFault::Kind kind : {FileFault::Kind::write_error, FileFault::Kind::disk_full})
        for (uint32_t after = 0; after <= kNewLine.size(); ++after)
            faults.push_back({kind, after});
    return faults;
}

INSTANTIATE_TEST_SUITE_P(AfterBytes, NotesWriteFault, testing::ValuesIn(notes_faults()),
                         [](const testing::TestParamInfo<NotesFault>& info) {
                             return std::string(info.param.kind == FileFault::Kind::write_error
                                                    ? "WriteFault"
                                                    : "DiskFull") +
                                    std::to_string(info.param.after);
                         });

// The first F6 makes the file; a create that meets a critical error makes none.
TEST_F(ZantTest, NotesThatCannotBeMadeIsAnError) {
    std::filesystem::create_directories(drive_ / "TOOLS");
    make_dictionary("words", "TOOLS/WORDS");
    ASSERT_EQ(session().start_zant("WORDS", "C:\\TOOLS\\ZANT.EXE").outcome,
              platform::sim::Outcome::resident);
    session().foreground().lines = {"a house"};
    session().foreground().cursor_column = 3;
    session().key("Alt-Space");
    // The open for reading fails as the file is missing; the create meets the error.
    session().then([&] { pc().inject_critical_error(2); });
    count_fault();
    session().key("F6");
    session().then([&] {
        EXPECT_EQ(row(14), kIoError);
        EXPECT_FALSE(std::filesystem::exists(drive_ / "TOOLS/NOTES"));
    });
    session().key("Esc");
    session().run();
}

} // namespace
} // namespace robustness
