// F6 and the notes file in the program directory.
#include "zant_test.h"

namespace zant_test {
namespace {

// Drives the pop-up with scripted keys and checks how F6 adds the word under the cursor to
// TOOLS/NOTES. A test seeds the notes file if it needs one, opens the window through pop_up_over,
// then queues keys and checks. The checks sit in then() callbacks so that they see the state after
// the keys before them, and run() comes last to play the script. The file is compared byte for
// byte, line ends and the 0x1A end mark included.
class Notes : public ZantTest {
  protected:
    // ZANT as C:\TOOLS\ZANT.EXE with words.DIC beside it, over `line` with the cursor at `column`.
    void pop_up_over(const std::string& line, uint8_t column) {
        std::filesystem::create_directories(drive_ / "TOOLS");
        make_dictionary("words", "TOOLS/WORDS");
        ASSERT_EQ(session().start_zant("WORDS", "C:\\TOOLS\\ZANT.EXE").outcome,
                  platform::sim::Outcome::resident);
        session().foreground().lines = {line};
        session().foreground().cursor_column = column;
        session().key("Alt-Space");
    }
    std::string notes() {
        std::vector<uint8_t> bytes = read_file("TOOLS/NOTES");
        return std::string(bytes.begin(), bytes.end());
    }
    void write_notes(const std::string& text) {
        std::filesystem::create_directories(drive_ / "TOOLS");
        write_file("TOOLS/NOTES", std::vector<uint8_t>(text.begin(), text.end()));
    }
};

TEST_F(Notes, FirstF6CreatesTheFileInTheProgramDirectory) {
    // Column 5 is the "o" of "HoUse", and the note keeps the word's capitals.
    pop_up_over("the HoUse", 5);
    session().key("F6");
    session().then([&] {
        EXPECT_EQ(notes(), "HoUse\r\n");
        EXPECT_FALSE(std::filesystem::exists(drive_ / "NOTES"));
        // The prompt is gone, the window stays.
        EXPECT_EQ(row(13).find("F6"), std::string::npos);
        EXPECT_EQ(row(0).substr(0, 3), "ESC");
    });
    // F6 must be the first key of a window, so the second note needs a close and a reopen. It is
    // appended after the first one.
    session().key("Esc");
    session().key("Alt-Space");
    session().key("F6");
    session().then([&] { EXPECT_EQ(notes(), "HoUse\r\nHoUse\r\n"); });
    session().run();
}

struct EndMarkCase {
    const char* name;
    std::string before;
    std::string after;
};

class NotesEndMark : public Notes, public testing::WithParamInterface<EndMarkCase> {};

TEST_P(NotesEndMark, IsReplacedByTheNextWord) {
    write_notes(GetParam().before);
    pop_up_over("a tree", 3);
    session().key("F6");
    session().then([&] { EXPECT_EQ(notes(), GetParam().after); });
    session().run();
}

// Longer than 128, so a mark placed before it lies outside the file's last 128 bytes.
const std::string kLong(200, 'x');

// The first mark within the last 128 bytes is where the new word goes, and whatever followed it is
// dropped. In WithinTheLast128 the file has 3 + 1 + 120 = 124 bytes, so the mark is found. In
// BeforeTheLast128 it has 201, so the mark at offset 0 stays and the word is added at the very
// end.
INSTANTIATE_TEST_SUITE_P(
    Table, NotesEndMark,
    testing::Values(EndMarkCase{"Trailing", "apple\r\n\x1A", "apple\r\ntree\r\n"},
                    EndMarkCase{"FirstOfTwo", "a\r\n\x1Ajunk\x1A", "a\r\ntree\r\n"},
                    EndMarkCase{"WithinTheLast128", "a\r\n\x1A" + std::string(120, 'y'),
                                "a\r\ntree\r\n"},
                    EndMarkCase{"BeforeTheLast128", "\x1A" + kLong, "\x1A" + kLong + "tree\r\n"},
                    EndMarkCase{"NoMark", "apple\r\n", "apple\r\ntree\r\n"},
                    EndMarkCase{"Empty", "", "tree\r\n"},
                    EndMarkCase{"OnlyTheMark", "\x1A", "tree\r\n"}),
    [](const testing::TestParamInfo<EndMarkCase>& info) { return std::string(info.param.name); });

// F6 counts only as the first key after the window opens.
TEST_F(Notes, F6AfterAnotherKeyDoesNothing) {
    pop_up_over("a tree", 3);
    session().key("Down");
    session().key("F6");
    session().then([&] { EXPECT_FALSE(std::filesystem::exists(drive_ / "TOOLS/NOTES")); });
    session().run();
}

TEST_F(Notes, NoPickedWordNoPromptNoNote) {
    // Columns 6 and 7 are both blank, so there is no letter under the cursor or just left of it.
    pop_up_over("a tree  ", 7);
    session().key("F6");
    session().then([&] {
        EXPECT_FALSE(std::filesystem::exists(drive_ / "TOOLS/NOTES"));
        EXPECT_EQ(pc().tones().size(), 0u);
    });
    session().run();
}

TEST_F(Notes, ReadOnlyNotesIsAnErrorAndStaysUnchanged) {
    write_notes("apple\r\n\x1A");
    std::filesystem::permissions(drive_ / "TOOLS/NOTES", std::filesystem::perms::owner_read);
    pop_up_over("a tree", 3);
    session().key("F6");
    session().then([&] {
        EXPECT_EQ(row(14), " Ошибка ввода/вывода");
        // The end mark is still there, so the failed save cut nothing off.
        EXPECT_EQ(notes(), "apple\r\n\x1A");
    });
    // This Esc only clears the error: the key help returns to row 14 and the window stays open.
    session().key("Esc");
    session().then([&] { EXPECT_EQ(row(14).substr(0, 3), "TAB"); });
    session().run();
}

} // namespace
} // namespace zant_test
