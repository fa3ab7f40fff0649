// Words as they stand in text: an inflected word lands on its base form, the case the reader
// picked or typed chooses among equal keys, and Ctrl-Enter types a headword without a part's
// label and only what completes the word just typed.
#include "zant_test.h"

#include "platform/scan_codes.h"
#include "resident/window_codes.h"
#include "resident/zant.h"

namespace zant_test {
namespace {

using Entries = std::vector<std::pair<std::string, std::string>>;

const Entries kInflected = {
    {"big", "большой"},    {"bigg", "ячмень"},     {"citify", "урбанизировать"},
    {"city", "город"},     {"house", "дом"},       {"knife", "нож"},
    {"running", "бег"},    {"run", "бежать"},      {"run  2/2", "бегом"},
    {"stop", "остановка"}, {"stopper", "пробка"},  {"study", "изучение"},
    {"watch", "часы"},     {"watchman", "сторож"},
};

// Row `row` of another session's screen, from column `from` on.
std::string row_text(platform::sim::Machine& m, int row, int from = 0, int count = 80) {
    std::string text;
    for (int col = from; col < from + count; ++col)
        text += char(m.character(row, col));
    return text;
}

// The window's highlighted list row, whole.
std::string highlighted_line(platform::sim::Machine& m) {
    int row = 0;
    for (int r = 2; r <= 12 && row == 0; ++r)
        if (m.attribute(r, 1) == resident::kColourAttributes.highlight) row = r;
    return row_text(m, row);
}

class WordsInText : public ZantTest {
  protected:
    std::string search_field() { return cells(14, 29, 8); }
    size_t tones() { return pc().tones().size(); }
    std::string highlighted_headword() {
        int r = highlighted_row();
        return r > 0 ? cells(r, 2, 8) : "";
    }
};

TEST_F(WordsInText, AnInflectedWordLandsOnTheFirstBaseFormThatIsAHeadword) {
    const struct {
        const char* line;
        const char* headword; // 10 cells of the highlighted row
        const char* field;
        const char* prompt; // the F6 line's word
        size_t tones;
    } cases[] = {
        {"stopped", "stop", "stop    ", "stop", 0},
        {"cities", "city", "city    ", "city", 0},
        {"studies", "study", "study   ", "study", 0},
        {"knives", "knife", "knife   ", "knife", 0},
        {"bigger", "big", "big     ", "big", 0},
        {"watched", "watch", "watch   ", "watch", 0},
        {"houses", "house", "house   ", "house", 0},
        // A headword stays itself; a word that is neither a headword nor has one as a base
        // form sounds the tone and lands on its longest prefix that has a match, as before.
        {"running", "running", "        ", "running", 0},
        {"Stopper", "stopper", "        ", "Stopper", 0},
        {"stoppage", "stopper", "        ", "stoppage", 1},
    };
    make_dictionary(kInflected, "DICT");
    for (const auto& c : cases) {
        script::Session other(config_);
        ASSERT_EQ(other.start_zant("DICT").outcome, platform::sim::Outcome::resident);
        other.foreground().lines = {c.line};
        other.foreground().cursor_column = 1;
        other.key("Alt-Space");
        other.then([&] {
            auto& m = other.machine();
            const std::string line = highlighted_line(m);
            std::string headword = line.substr(2, line.find('\xB3', 1) - 2);
            headword.erase(headword.find_last_not_of(' ') + 1);
            EXPECT_EQ(headword, c.headword) << c.line;
            EXPECT_EQ(row_text(m, 14, 29, 8), c.field) << c.line;
            const std::string prompt = row_text(m, 13);
            EXPECT_NE(prompt.find(std::string(" : ") + c.prompt + "\xCD"), std::string::npos)
                << c.line << ": " << prompt;
            EXPECT_EQ(other.machine().tones().size(), c.tones) << c.line;
        });
        other.run();
    }
}

// Equal keys in either order of the source: the picked or typed case first, then lower case.
TEST_F(WordsInText, EqualKeysGiveTheCaseTheReaderMeans) {
    for (const Entries& entries : {Entries{{"China", "Китай"}, {"china", "фарфор"}},
                                   Entries{{"china", "фарфор"}, {"China", "Китай"}}}) {
        make_dictionary(entries, "DICT");
        const struct {
            const char* line;
            const char* typed; // nothing: the picked word decides
            const char* translation;
        } cases[] = {
            {"china", "", "фарфор"}, {"China", "", "Китай"}, {"CHINA", "", "фарфор"},
            {"", "chi", "фарфор"},   {"", "Chi", "Китай"},   {"", "CHI", "фарфор"},
        };
        for (const auto& c : cases) {
            script::Session other(config_);
            ASSERT_EQ(other.start_zant("DICT").outcome, platform::sim::Outcome::resident);
            other.foreground().lines = {c.line};
            other.key("Alt-Space");
            for (const char* k = c.typed; *k != 0; ++k)
                other.key(std::string(1, *k));
            other.then([&] {
                EXPECT_NE(highlighted_line(other.machine()).find(cp866(c.translation)),
                          std::string::npos)
                    << c.line << c.typed << " with " << entries[0].first << " first";
            });
            other.run();
        }
    }
}

TEST_F(WordsInText, CtrlEnterTypesTheHeadwordNeverAPartsLabel) {
    make_dictionary(kInflected, "DICT");
    start("DICT", {"run"}, 0, 1);
    session().key("Alt-Space");
    session().key("Down");
    session().then([&] { EXPECT_EQ(highlighted_headword(), "run  2/2"); });
    session().key("Ctrl-Enter");
    session().then([&] { EXPECT_EQ(typed(), "run"); });
    session().run();
}

// "echo hous" with the cursor after it: the headword completes the word. With the cursor inside
// the word, or on a word that the headword does not continue, the whole headword is typed.
TEST_F(WordsInText, TheWordJustTypedIsCompletedNotRepeated) {
    const struct {
        uint8_t column;
        const char* key; // after the pop-up opens, before Ctrl-Enter
        const char* typed;
    } cases[] = {
        {9, nullptr, "e"},     // "hous" just typed: house completes it
        {9, "Down", "ework"},  // housework completes it too
        {7, nullptr, "house"}, // the cursor inside the word: the whole headword
        {4, nullptr, ""},      // "echo" just typed, and echo is the headword: nothing to add
    };
    make_dictionary(Entries{{"echo", "эхо"}, {"house", "дом"}, {"housework", "работа по дому"}},
                    "DICT");
    for (const auto& c : cases) {
        script::Session other(config_);
        ASSERT_EQ(other.start_zant("DICT").outcome, platform::sim::Outcome::resident);
        other.foreground().lines = {"echo hous"};
        other.foreground().cursor_column = c.column;
        other.key("Alt-Space");
        if (c.key != nullptr) other.key(c.key);
        other.key("Ctrl-Enter");
        other.then([&] {
            platform::sim::TextProgram* program = other.foreground_program();
            ASSERT_NE(program, nullptr);
            EXPECT_EQ(program->characters(), c.typed) << int(c.column);
        });
        other.run();
    }
}

// The tone of a word that is no headword and has none as a base form ends at a key typed while it
// sounds: the window reads the key at once, and keys typed faster than tones sound never fill
// the BIOS buffer (ESC pressed one tick after Alt-Space closes the window).
TEST_F(WordsInText, AKeyTypedWhileTheToneSoundsEndsIt) {
    make_dictionary(kInflected, "DICT");
    start("DICT", {"stoppage"}, 0, 0);
    session().then([&] {
        platform::sim::EventQueue& events = pc().events();
        events.chord({platform::scan::kAlt}, platform::scan::kSpace);
        events.tick();
        events.press(platform::scan::kEsc);
    });
    session().wait(1);
    session().then([&] {
        ASSERT_EQ(pc().tones().size(), 1u);
        EXPECT_EQ(pc().tones()[0].length_ticks, 1u);
        EXPECT_EQ(row(0), "stoppage");
        EXPECT_EQ(typed(), "");
    });
    session().run();
}

} // namespace
} // namespace zant_test
