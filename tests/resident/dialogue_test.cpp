// The dialogue's key commands and modes: ^L and its file-name prompt, the translation panel,
// headword scrolling, the screen pointer, and the picked word looked up again after the pointer.
#include "zant_test.h"

#include <algorithm>
#include <functional>

#include "resident/zant.h"

#include <cstring>

namespace zant_test {
namespace {

// Drives the pop-up dialogue through a simulated machine by queued keystrokes and checks what it
// leaves on the screen. Each test writes a dictionary, starts the program over given screen lines
// with the cursor at a row and column, then queues keys and check callbacks; they take effect in
// that order when run() is called at the end. Locals captured by reference must therefore outlive
// run(), and a check sees the effect of the keys queued before it. The derived fixtures add key
// tables for the file-name prompt and the screen pointer, and a dictionary with long entries for
// the scrolling tests.
class Dialogue : public ZantTest {
  protected:
    // Takes the 15 rows the pop-up occupies; row 15 and below still belong to the program
    // underneath.
    std::vector<std::string> window() {
        std::vector<std::string> rows;
        for (int r = 0; r < 15; ++r)
            rows.push_back(row(r));
        return rows;
    }
    // Flattens the attributes row by row into 15 * 80 = 1200 bytes, so that two snapshots compare
    // with a single ==.
    std::vector<uint8_t> window_attributes() {
        std::vector<uint8_t> all;
        for (int r = 0; r < 15; ++r)
            for (uint8_t a : attributes(r, 0, 80))
                all.push_back(a);
        return all;
    }
    // The count is a running total for the simulated machine, not the tones since the last key.
    size_t tones() { return pc().tones().size(); }
};

// words.DIC over "a house": page 5 to 15, house (record 8) current on row 5.
TEST_F(Dialogue, LoadPromptThenEscapeKeepsEverything) {
    make_dictionary("words", "WORDS");
    start("WORDS", {"a house by the sea"}, 0, 3);
    // Both snapshots are filled by the first callback and read by a later one, so they have to
    // live in the test body, outside either lambda.
    std::vector<std::string> before;
    std::vector<uint8_t> before_attributes;
    session().key("Alt-Space");
    session().key("Down"); // takes the F6 prompt away; record 9 current
    session().then([&] {
        before = window();
        before_attributes = window_attributes();
        EXPECT_EQ(highlighted_row(), 6);
    });
    session().key("Ctrl-L");
    session().then([&] {
        EXPECT_EQ(row(0), "ESC - Выход");
        EXPECT_EQ(row(14), " Загрузить словарь:WORDS");
        // The label takes columns 0 to 18 and the editable name starts at column 19. WORDS has 5
        // letters, so the cursor waits at 19 + 5 = 24.
        EXPECT_EQ(attributes(14, 19, 5), std::vector<uint8_t>(5, 0x1E));
        EXPECT_EQ(attributes(14, 0, 19), std::vector<uint8_t>(19, 0x30));
        EXPECT_EQ(pc().cursor().row, 14);
        EXPECT_EQ(pc().cursor().column, 24);
        EXPECT_TRUE(pc().cursor().visible());
    });
    session().key("Esc");
    session().then([&] {
        // Text and attributes are both compared, because a prompt that restored the characters but
        // not the colours would pass on the text alone.
        EXPECT_EQ(window(), before);
        EXPECT_TRUE(window_attributes() == before_attributes);
        EXPECT_FALSE(pc().cursor().visible());
        EXPECT_TRUE(zant().dictionary().loaded());
    });
    // The ESC ended the prompt only; the window is still open.
    session().key("Down");
    session().then([&] { EXPECT_EQ(highlighted_row(), 7); });
    session().run();
}

// One run of keys at the ^L prompt, which opens with WORDS suggested and the cursor behind it, and
// the state expected afterwards.
struct PromptCase {
    const char* name;
    std::vector<const char*> keys;
    const char* text; // on row 14 from column 19
    // Screen column, not an offset in the text: 19 is before the first character, so 24 is behind
    // the last letter of WORDS.
    int cursor_column;
    // Total since the start, so 0 also says that opening the window and the prompt made no sound.
    size_t tones;
};

class FileNamePrompt : public Dialogue, public testing::WithParamInterface<PromptCase> {};

TEST_P(FileNamePrompt, EditsTheSuggestedName) {
    make_dictionary("five", "WORDS");
    start("WORDS", {""});
    session().key("Alt-Space");
    session().key("Ctrl-L");
    for (const char* key : GetParam().keys)
        session().key(key);
    // The 61 cells from column 19 reach the right edge (19 + 61 = 80). Padding the expected text
    // with blanks catches a deleted letter left on the screen. strlen equals the width here
    // because the expected texts are all ASCII.
    session().then([&] {
        EXPECT_EQ(cells(14, 19, 61),
                  GetParam().text + repeat(" ", 61 - int(std::strlen(GetParam().text))));
        EXPECT_EQ(pc().cursor().column, GetParam().cursor_column);
        EXPECT_EQ(tones(), GetParam().tones);
    });
    // The first ESC ends the prompt, the second closes the window.
    session().key("Esc");
    session().key("Esc");
    session().run();
}

// A printable first key replaces the whole suggestion, while an editing key first keeps it: F
// gives "F", but End then X gives "WORDSX". In LeftInserts the cursor goes from 24 to 23, X goes
// in before the S, and the cursor ends at 24 again. In EmptyEnterStays, Enter on an empty name
// leaves the prompt open without a tone.
INSTANTIATE_TEST_SUITE_P(
    Table, FileNamePrompt,
    testing::Values(
        PromptCase{"PrintableReplaces", {"F"}, "F", 20, 0},
        PromptCase{"PrintableReplacesOnlyFirst", {"F", "I"}, "FI", 21, 0},
        PromptCase{"EndKeeps", {"End", "X"}, "WORDSX", 25, 0},
        PromptCase{"BackspaceKeeps", {"Backspace"}, "WORD", 23, 0},
        PromptCase{"LeftInserts", {"Left", "X"}, "WORDXS", 24, 0},
        PromptCase{"HomeDelete", {"Home", "Del"}, "ORDS", 19, 0},
        PromptCase{"RightStopsAtTheEnd",
                   {"Home", "Right", "Right", "Right", "Right", "Right", "Right", "Right"},
                   "WORDS",
                   24,
                   0},
        PromptCase{"DeleteAtTheEndDoesNothing", {"Del"}, "WORDS", 24, 0},
        PromptCase{"BackspaceAtTheStart", {"Home", "Backspace"}, "WORDS", 19, 0},
        PromptCase{"SpaceSoundsTheTone", {"Space"}, "WORDS", 24, 1},
        PromptCase{"CyrillicSoundsTheTone", {"д"}, "WORDS", 24, 1},
        PromptCase{"ControlKeySoundsTheTone", {"Ctrl-Enter", "Tab"}, "WORDS", 24, 2},
        // The tone is no first key that keeps the name: the next letter is appended.
        PromptCase{"ToneThenLetter", {"Space", "X"}, "WORDSX", 25, 1},
        PromptCase{
            "EmptyEnterStays", {"Home", "Del", "Del", "Del", "Del", "Del", "Enter"}, "", 19, 0}),
    [](const testing::TestParamInfo<PromptCase>& info) { return std::string(info.param.name); });

TEST_F(Dialogue, PromptTakesFiftyEightCharacters) {
    make_dictionary("five", "WORDS");
    start("WORDS", {""});
    session().key("Alt-Space");
    session().key("Ctrl-L");
    // The first n replaces the suggestion, and the last two of the 60 are dropped. The cursor then
    // stands at 19 + 58 = 77, still on the screen.
    session().type(repeat("n", 60));
    session().then([&] {
        EXPECT_EQ(row(14), " Загрузить словарь:" + repeat("n", 58));
        EXPECT_EQ(pc().cursor().column, 77);
    });
    session().key("Esc");
    session().run();
}

// After ESC the edited text is the next suggestion; Enter then loads it.
TEST_F(Dialogue, EditedNameIsTheNextSuggestionAndEnterLoadsIt) {
    make_dictionary("words", "WORDS");
    make_dictionary("five", "FIVE");
    start("WORDS", {""});
    session().key("Alt-Space");
    session().key("Ctrl-L");
    session().type("FIVE");
    session().key("Esc");
    // The panel width tells the two dictionaries apart: 13 for words, 7 for five. It is still 13
    // here, so ESC kept the typed name without loading it.
    session().then([&] { EXPECT_EQ(zant().dictionary().column_width(), 13); });
    session().key("Ctrl-L");
    session().then([&] { EXPECT_EQ(row(14), " Загрузить словарь:FIVE"); });
    session().key("Enter");
    session().then([&] {
        EXPECT_EQ(zant().dictionary().column_width(), 7);
        EXPECT_EQ(cells(2, 0, 6), "│ five");
        EXPECT_EQ(highlighted_row(), 2);
        EXPECT_EQ(row(14).substr(0, 3), "TAB");
    });
    session().run();
}

// Without a dictionary ^L loads one; the picked word is looked up in it.
TEST_F(Dialogue, NoDictionaryThenLoadOne) {
    make_dictionary("words", "WORDS");
    start("", {"the tree"}, 0, 5);
    session().key("Alt-Space");
    session().then([&] {
        EXPECT_EQ(row(14), "");
        // With no dictionary the headword panel has its default width of 20. The two panels and
        // their four border columns fill the row: 20 + 56 + 4 = 80.
        EXPECT_EQ(row(1), "╒" + repeat("═", 20) + "╕╒" + repeat("═", 56) + "╕");
    });
    session().key("Ctrl-L");
    session().type("WORDS");
    session().key("Enter");
    session().then([&] {
        int highlighted = highlighted_row();
        // An ASSERT rather than an EXPECT, because the value is used as a row number in the next
        // check.
        ASSERT_GT(highlighted, 0);
        EXPECT_EQ(cells(highlighted, 0, 7), "│ tree ");
        EXPECT_EQ(cells(13, 27, 27), "F6 - Сохранить слово : tree");
    });
    session().run();
}

// long.DIC: a (артикль), b (512 characters), c (99), and a headword of 40 letters; w = 20, so
// the translation panel shows 54 characters.
class TranslationPanel : public Dialogue {
  protected:
    // The word is the only text on the screen and the cursor is on its first letter, so the pop-up
    // opens with that entry current. The records a, b, c and the long headword stand on rows 2, 3,
    // 4 and 5.
    void pop_up_on(const char* word) {
        make_dictionary("long", "LONG");
        start("LONG", {word}, 0, 0);
        session().key("Alt-Space");
    }
    // With a headword panel of 20, columns 0, 21 and 22 are borders, so the translation starts at
    // 23. Its 56 cells are 54 characters of text with one cell on each side for the ◄ and ► marks.
    std::string translation_cells(int r) { return cells(r, 23, 56); }
};

TEST_F(TranslationPanel, ScrollsALongTranslation) {
    pop_up_on("c");
    session().key("Tab");
    session().then([&] {
        EXPECT_EQ(row(0), "ESC - Выход");
        EXPECT_EQ(row(14), "TAB - Смена панели   Просмотр  →");
        // TAB swaps the colours of the current row: 0x1E marks the panel that has the keys, 0x30
        // the other one.
        EXPECT_EQ(attributes(4, 1, 20), std::vector<uint8_t>(20, 0x30));
        EXPECT_EQ(attributes(4, 23, 56), std::vector<uint8_t>(56, 0x1E));
        EXPECT_EQ(translation_cells(4), " начало " + repeat("x", 47) + "►");
    });
    session().key("Right");
    session().then([&] {
        EXPECT_EQ(translation_cells(4), "◄ачало " + repeat("x", 48) + "►");
        EXPECT_EQ(row(14), "TAB - Смена панели   Просмотр  ← →");
    });
    // More presses than there are places to scroll to: with 99 characters and 54 shown, the last
    // start is 99 - 54 + 1 = 46, only 45 steps from the first.
    for (int i = 0; i < 60; ++i)
        session().key("Right");
    session().then([&] {
        // Stopped with the last character visible: characters 46 to 99.
        EXPECT_EQ(translation_cells(4), "◄" + repeat("x", 48) + " конец ");
        EXPECT_EQ(row(14), "TAB - Смена панели   Просмотр  ←");
    });
    session().key("Home");
    session().then([&] { EXPECT_EQ(translation_cells(4), " начало " + repeat("x", 47) + "►"); });
    session().key("End");
    session().then([&] { EXPECT_EQ(translation_cells(4), "◄" + repeat("x", 48) + " конец "); });
    session().key("Left");
    session().then([&] { EXPECT_EQ(translation_cells(4), "◄" + repeat("x", 49) + " коне►"); });
    session().key("q"); // other characters change nothing
    session().then([&] { EXPECT_EQ(translation_cells(4), "◄" + repeat("x", 49) + " коне►"); });
    // Going back to the headword list also rewinds the translation to its first character and
    // brings back the full key line on row 0.
    session().key("Tab");
    session().then([&] {
        EXPECT_EQ(translation_cells(4), " начало " + repeat("x", 47) + "►");
        EXPECT_EQ(attributes(4, 1, 20), std::vector<uint8_t>(20, 0x1E));
        EXPECT_EQ(attributes(4, 23, 56), std::vector<uint8_t>(56, 0x30));
        EXPECT_EQ(row(0),
                  "ESC - Выход  ^D - Удалить из памяти  ^L - Загрузить словарь  Enter - Экран");
        EXPECT_EQ(row(14).substr(0, 3), "TAB");
    });
    session().key("Down"); // back in the list
    session().then([&] { EXPECT_EQ(highlighted_row(), 5); });
    session().run();
}

// Ctrl-Right and Ctrl-Left go to the start of the next and the previous word, Ctrl-End and
// Ctrl-Home on and back by the 54 characters the panel shows; none goes past the place at which
// the end is in view.
TEST_F(TranslationPanel, CtrlArrowsMoveByAWordAndCtrlEndHomeByAPanel) {
    // Builds 60 words of 1 to 5 letters, with two spaces after every seventh, so that a word move
    // has to cross a run of blanks and not just one. The start is "a bb ccc dddd eeeee f gg  hhh",
    // and the whole text is 247 characters once the trailing space is gone.
    std::string text;
    for (int i = 0; i < 60; ++i)
        text += std::string(size_t(1 + i % 5), char('a' + i % 26)) + (i % 7 == 6 ? "  " : " ");
    text.pop_back();
    // The longest headword makes the headword panel 20 wide, as in long.txt.
    make_dictionary({{"a", "x"}, {"w", text}, {std::string(20, 'z'), "y"}}, "WORDS");
    start("WORDS", {"w"}, 0, 0);
    session().key("Alt-Space");
    session().key("Tab");
    const size_t shown = 54;
    // Positions count from 1, and this is the last start at which the panel is still full: 247 -
    // 54 + 1 = 194.
    const size_t last = text.size() - shown + 1;
    // Finds the first blank at or after position p, then the next letter: from 1 it gives 3, then
    // 6, then 10. It needs a later word to exist, so the Ctrl-Right at the end of the text uses a
    // constant instead.
    auto next_word = [&](size_t p) {
        size_t q = text.find_first_not_of(' ', text.find(' ', p - 1)) + 1;
        return q < last ? q : last;
    };
    // Steps back over blanks to the previous letter, then to the start of its word. From 10 it
    // gives 6; from 60, in the middle of a word, it gives that word's own start, 57. p must be at
    // least 2, or p - 2 wraps around, so the Ctrl-Left at position 1 uses a constant.
    auto previous_word = [&](size_t p) {
        size_t end = text.find_last_not_of(' ', p - 2);
        size_t space = text.rfind(' ', end);
        return space == std::string::npos ? 1 : space + 2;
    };
    // The expected 54 characters hold only for a headword panel of 20, so a different width ends
    // this check at once.
    session().then([this] { ASSERT_EQ(zant().dictionary().column_width(), 20); });
    size_t p = 1;
    const struct {
        const char* key;
        std::function<size_t(size_t)> move;
    } strokes[] = {
        {"Ctrl-Right", next_word},
        {"Ctrl-Right", next_word},
        {"Ctrl-Right", next_word},
        {"Ctrl-Left", previous_word},
        {"Ctrl-End", [&](size_t q) { return std::min(q + shown, last); }},
        {"Ctrl-Left", previous_word},
        {"Ctrl-End", [&](size_t q) { return std::min(q + shown, last); }},
        {"Ctrl-End", [&](size_t q) { return std::min(q + shown, last); }},
        {"Ctrl-End", [&](size_t q) { return std::min(q + shown, last); }},
        {"Ctrl-Right", [&](size_t) { return last; }},
        {"Ctrl-Home", [&](size_t q) { return q > shown ? q - shown : 1; }},
        {"Right", [&](size_t q) { return q + 1; }},
        {"Ctrl-Home", [&](size_t q) { return q > shown ? q - shown : 1; }},
        {"Ctrl-Home", [&](size_t q) { return q > shown ? q - shown : 1; }},
        {"Ctrl-Left", previous_word},
        {"Home", [&](size_t) { return size_t(1); }},
        {"Ctrl-Left", [&](size_t) { return size_t(1); }},
    };
    for (const auto& stroke : strokes) {
        session().key(stroke.key);
        p = stroke.move(p);
        // p and the key name are captured by value because the loop changes them before the
        // callbacks run. The text is captured by reference, since it lives until the end of the
        // test.
        session().then([this, p, &text, key = stroke.key] {
            EXPECT_EQ(cells(3, 24, 54), text.substr(p - 1, 54)) << key << " to " << p;
        });
    }
    session().run();
}

TEST_F(TranslationPanel, FittingTranslationShowsNoHint) {
    pop_up_on("a");
    session().key("Tab");
    session().then([&] { EXPECT_EQ(row(14), "TAB - Смена панели"); });
    session().key("Right");
    // One edge cell, 7 letters and 48 blanks make up the 56 cells; Right has not moved the text
    // because it fits.
    session().then([&] { EXPECT_EQ(translation_cells(2), " артикль" + repeat(" ", 48)); });
    session().key("Esc"); // closes the pop-up
    session().then([&] { EXPECT_EQ(row(0), "a"); });
    session().run();
}

TEST_F(TranslationPanel, CtrlEnterTypesTheWholeTranslation) {
    pop_up_on("b");
    session().key("Tab");
    session().key("Ctrl-Enter");
    session().then([&] {
        std::string expected;
        // The 128 groups "000." to "127." are 4 characters each, 512 in all. Every group names its
        // own place, so a lost or repeated piece would show in the comparison.
        for (int i = 0; i < 128; ++i) {
            char part[8];
            std::snprintf(part, sizeof part, "%03d.", i);
            expected += part;
        }
        EXPECT_EQ(typed(), expected);
        EXPECT_EQ(row(0), "b");
    });
    session().run();
}

TEST_F(TranslationPanel, HeadwordScrollsWithRight) {
    // The word on the screen lacks the "-words" that ends the 40-letter headword, yet the lookup
    // still makes that entry current.
    pop_up_on("supercalifragilisticexpialidocious");
    session().key("Right");
    // The 20-cell panel shows 18 letters between its two mark cells. The last start is 40 - 18 + 1
    // = 23, so the 30 further presses below run into the stop.
    session().then([&] { EXPECT_EQ(cells(5, 0, 22), "│◄upercalifragilisti►│"); });
    for (int i = 0; i < 30; ++i)
        session().key("Right");
    session().then([&] { EXPECT_EQ(cells(5, 0, 22), "│◄pialidocious-words │"); });
    session().key("Left");
    session().then([&] { EXPECT_EQ(cells(5, 0, 22), "│◄xpialidocious-word►│"); });
    // Another key ends the scrolling and is acted on: Up moves the highlight.
    session().key("Up");
    session().then([&] {
        EXPECT_EQ(cells(5, 0, 22), "│ supercalifragilist►│");
        EXPECT_EQ(highlighted_row(), 4);
    });
    session().key("Right"); // "c" fits its panel: nothing
    session().then([&] { EXPECT_EQ(cells(4, 0, 5), "│ c  "); });
    session().run();
}

// The pointer starts at row 12, column 39; Enter on a word looks it up in a new pass.
TEST_F(Dialogue, ScreenPointerPicksAnotherWord) {
    make_dictionary("words", "WORDS");
    std::vector<std::string> lines(25, "");
    lines[0] = "a house";
    lines[12] = "                                    the tree grows";
    start("WORDS", lines, 0, 3);
    session().key("Alt-Space");
    session().key("Enter");
    session().then([&] {
        EXPECT_EQ(row(0), "a house"); // the program's screen is visible again
        EXPECT_EQ(pc().cursor().row, 12);
        EXPECT_EQ(pc().cursor().column, 39);
        EXPECT_TRUE(pc().cursor().visible());
    });
    // One step takes the pointer from column 39 to column 40, which is on "tree".
    session().key("Right");
    session().key("Enter");
    session().then([&] {
        EXPECT_EQ(cells(13, 27, 27), "F6 - Сохранить слово : tree");
        EXPECT_EQ(cells(highlighted_row(), 0, 7), "│ tree ");
        EXPECT_FALSE(pc().cursor().visible());
    });
    session().key("Esc");
    // Closing the pop-up gives the program back its own cursor at row 0, column 3, not the
    // pointer's last place.
    session().then([&] {
        EXPECT_EQ(pc().cursor().row, 0);
        EXPECT_EQ(pc().cursor().column, 3);
        EXPECT_EQ(row(12), "                                    the tree grows");
    });
    // The pointer stays where it was left, for the next pop-up.
    session().key("Alt-Space");
    session().key("Enter");
    session().then([&] { EXPECT_EQ(pc().cursor().column, 40); });
    session().key("Esc");
    session().then([&] {
        EXPECT_EQ(row(0), "a house");
        // Row 0 already shows the program's text in pointer mode, so the cursor column is what
        // proves that a single ESC left the pop-up from there.
        EXPECT_EQ(pc().cursor().column, 3);
    });
    session().run();
}

struct PointerCase {
    const char* name;
    uint8_t rows;
    std::vector<const char*> keys;
    // Both count from 0; the pointer sets out from row 12, column 39.
    int row, column;
};

class ScreenPointer : public Dialogue, public testing::WithParamInterface<PointerCase> {};

TEST_P(ScreenPointer, MovesWithinTheScreen) {
    // The screen height has to be set before start() for the program to run on it.
    config_.rows = GetParam().rows;
    make_dictionary("words", "WORDS");
    start("WORDS", {""});
    session().key("Alt-Space");
    session().key("Enter");
    for (const char* key : GetParam().keys)
        session().key(key);
    session().then([&] {
        EXPECT_EQ(pc().cursor().row, GetParam().row);
        EXPECT_EQ(pc().cursor().column, GetParam().column);
    });
    session().key("Esc");
    session().run();
}

// The edge cases press once more after reaching the border, to show that the pointer stops instead
// of wrapping. PgUp and PgDn change the row and keep column 39; PgDn goes to the last row of the
// actual screen, 42 of 43 or 49 of 50. Keys without a meaning here leave the pointer alone.
INSTANTIATE_TEST_SUITE_P(Table, ScreenPointer,
                         testing::Values(PointerCase{"Home", 25, {"Home"}, 12, 0},
                                         PointerCase{"End", 25, {"End"}, 12, 79},
                                         PointerCase{"RightEdge", 25, {"End", "Right"}, 12, 79},
                                         PointerCase{"LeftEdge", 25, {"Home", "Left"}, 12, 0},
                                         PointerCase{"PgUp", 25, {"PgUp", "Up"}, 0, 39},
                                         PointerCase{"PgDn", 25, {"PgDn", "Down"}, 24, 39},
                                         PointerCase{"Rows43", 43, {"PgDn"}, 42, 39},
                                         PointerCase{"Rows50", 50, {"PgDn", "Down"}, 49, 39},
                                         PointerCase{"OtherKeys", 25, {"a", "Tab", "F6"}, 12, 39}),
                         [](const testing::TestParamInfo<PointerCase>& info) {
                             // GoogleTest builds the test name from this, so each name must be
                             // unique and made of letters, digits or underscores.
                             return std::string(info.param.name);
                         });

// The window covers rows 0 to 14 on a 50-row screen too.
TEST_F(Dialogue, FiftyRowScreenKeepsTheWindowAtTheTop) {
    config_.rows = 50;
    make_dictionary("words", "WORDS");
    std::vector<std::string> lines(50, "x");
    // The cursor is on row 40, far below the window, so the check shows that the window does not
    // follow it down.
    start("WORDS", lines, 40, 0);
    session().key("Alt-Space");
    session().then([&] {
        EXPECT_EQ(row(14).substr(0, 3), "TAB");
        EXPECT_EQ(row(15), "x");
        EXPECT_EQ(row(49), "x");
    });
    session().run();
}

// A key typed while the F6 prompt is shown takes the prompt away and does its own work.
TEST_F(Dialogue, KeyOverThePromptRestoresRowThirteen) {
    make_dictionary("words", "WORDS");
    start("WORDS", {"a house"}, 0, 3);
    session().key("Alt-Space");
    session().type("t");
    session().then([&] {
        // The bottom border is whole again where the F6 prompt had covered it: 13 + 63 cells and 4
        // corners make 80. The attribute at column 30, inside the prompt's former place, is
        // checked as well.
        EXPECT_EQ(row(13), "╘" + repeat("═", 13) + "╛╘" + repeat("═", 63) + "╛");
        EXPECT_EQ(attributes(13, 30, 1)[0], 0x30);
        EXPECT_EQ(cells(highlighted_row(), 0, 7), "│ tree ");
        // The typed search text is shown from column 29 of row 14; the seven blanks after it show
        // that nothing else is there.
        EXPECT_EQ(cells(14, 29, 8), "t       ");
    });
    session().run();
}

} // namespace
} // namespace zant_test
