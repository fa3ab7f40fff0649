// The pop-up's screen: the word picked from under the cursor, the window's layout and colours,
// the modes and columns in which it does not open, and the screen given back exactly.
#include "zant_test.h"

#include "platform/bios_data_area.h"
#include "platform/ports.h"

namespace zant_test {
namespace {

struct PickCase {
    const char* name;
    const char* line; // UTF-8
    uint8_t column;
    const char* word; // "" when nothing is picked
};

class PickedWord : public ZantTest, public testing::WithParamInterface<PickCase> {};

// The F6 prompt on row 13 shows the picked word; no prompt when nothing was picked.
TEST_P(PickedWord, IsTheRunOfLettersUnderOrLeftOfTheCursor) {
    make_dictionary("words", "WORDS");
    start("WORDS", {GetParam().line}, 0, GetParam().column);
    session().key("Alt-Space");
    session().then([&] {
        std::string word = GetParam().word;
        if (word.empty()) {
            EXPECT_EQ(row(13).find("F6"), std::string::npos) << row(13);
            return;
        }
        int length = int(cp866(word).size());
        int x = (80 - (length + 22)) / 2;
        EXPECT_EQ(cells(13, x, 23 + length), "F6 - Сохранить слово : " + word) << row(13);
    });
    session().run();
}

const std::string kFiftyLetters(50, 'q');

INSTANTIATE_TEST_SUITE_P(
    Table, PickedWord,
    testing::Values(PickCase{"SecondLetter", "a house by the sea", 3, "house"},
                    PickCase{"FirstLetter", "a house by the sea", 2, "house"},
                    PickCase{"SpaceAfterWord", "a house by the sea", 7, "house"},
                    PickCase{"SpaceAfterSpace", "a house  by the sea", 8, ""},
                    PickCase{"ColumnZero", "house by the sea", 0, "house"},
                    PickCase{"RunsToColumn79",
                             "                                                                     "
                             "  household",
                             76, "household"},
                    PickCase{"DigitsEndAWord", "abc1def", 5, "def"},
                    PickCase{"HyphenEndsAWord", "sea-water", 6, "water"},
                    PickCase{"Cyrillic", "мой дом", 5, "дом"},
                    PickCase{"SmallYoIsNoLetter", "ёлка", 2, "лка"},
                    PickCase{"FiftyLettersGiveForty",
                             "qqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqq", 10,
                             "qqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqq"}),
    [](const testing::TestParamInfo<PickCase>& info) { return std::string(info.param.name); });

TEST_F(ZantTest, HiddenCursorPicksNoWord) {
    make_dictionary("words", "WORDS");
    start("WORDS", {"a house by the sea"}, 0, 3);
    session().foreground().hide_cursor = true;
    session().key("Alt-Space");
    session().then([&] { EXPECT_EQ(row(13).find("F6"), std::string::npos) << row(13); });
    session().run();
}

// words.DIC: longest headword "information" (11), so the headword panel is 13 wide.
TEST_F(ZantTest, WindowLayoutOverTheTopFifteenRows) {
    make_dictionary("words", "WORDS");
    start("WORDS", {"a house by the sea", "second line"}, 0, 3);
    session().key("Alt-Space");
    session().then([&] {
        EXPECT_EQ(row(0),
                  "ESC - Выход  ^D - Удалить из памяти  ^L - Загрузить словарь  Enter - Экран");
        EXPECT_EQ(row(1),
                  "╒══ Признак ══╕╒" + repeat("═", 25) + " Комментарий " + repeat("═", 25) + "╕");
        // The hit, house (record 8 of 15), would stand on the second list row, but the page
        // cannot run past the last record: it shows records 5 to 15.
        EXPECT_EQ(row(2), list_row(" dog", 13, " собака"));
        EXPECT_EQ(row(5), list_row(" house", 13, " дом, здание; жилище"));
        EXPECT_EQ(row(12), list_row(" world", 13, " мир"));
        EXPECT_EQ(cells(13, 0, 15), "╘═════════════╛");
        EXPECT_EQ(row(14),
                  "TAB - Смена панели    Поиск:            Просмотр - Home End PgUp PgDn ↑ ↓ ← →");
        EXPECT_EQ(row(15), "");
        // Colours of mode 3: the current headword highlighted, list and frames normal, the
        // search field in its own attribute.
        EXPECT_EQ(attributes(5, 1, 13), std::vector<uint8_t>(13, 0x1E));
        EXPECT_EQ(attributes(5, 16, 63), std::vector<uint8_t>(63, 0x30));
        EXPECT_EQ(attributes(6, 1, 13), std::vector<uint8_t>(13, 0x30));
        EXPECT_EQ(attributes(14, 29, 8), std::vector<uint8_t>(8, 0x7C));
        EXPECT_EQ(attributes(14, 28, 1), std::vector<uint8_t>(1, 0x30));
        EXPECT_EQ(attributes(0, 0, 1), std::vector<uint8_t>(1, 0x30));
        EXPECT_EQ(attributes(15, 0, 1), std::vector<uint8_t>(1, 0x07));
    });
    session().run();
}

struct PaletteCase {
    const char* name;
    platform::sim::Adapter adapter;
    uint8_t mode;
    uint8_t highlight, normal, search, error;
};

class Palette : public ZantTest, public testing::WithParamInterface<PaletteCase> {};

// The error attribute is seen on the error line of a missing dictionary.
TEST_P(Palette, FollowsTheVideoMode) {
    config_.adapter = GetParam().adapter;
    config_.video_mode = GetParam().mode;
    make_dictionary("words", "WORDS");
    start("WORDS", {"a house"}, 0, 3);
    session().key("Alt-Space");
    session().then([&] {
        EXPECT_EQ(attributes(5, 1, 1)[0], GetParam().highlight);
        EXPECT_EQ(attributes(6, 1, 1)[0], GetParam().normal);
        EXPECT_EQ(attributes(14, 29, 1)[0], GetParam().search);
    });
    session().key("Ctrl-L");
    session().type("NOSUCH");
    session().key("Enter");
    session().then([&] { EXPECT_EQ(attributes(14, 1, 1)[0], GetParam().error); });
    session().key("Esc");
    session().key("Esc");
    session().run();
}

INSTANTIATE_TEST_SUITE_P(
    Table, Palette,
    testing::Values(PaletteCase{"MdaMode7", platform::sim::Adapter::mda, 7, 0x70, 0x07, 0x70, 0x0F},
                    PaletteCase{"VgaMode7", platform::sim::Adapter::vga, 7, 0x70, 0x07, 0x70, 0x0F},
                    PaletteCase{"CgaMode3", platform::sim::Adapter::cga, 3, 0x1E, 0x30, 0x7C, 0xBC},
                    PaletteCase{"VgaMode3", platform::sim::Adapter::vga, 3, 0x1E, 0x30, 0x7C, 0xBC},
                    PaletteCase{"CgaMode2", platform::sim::Adapter::cga, 2, 0x1E, 0x30, 0x7C,
                                0xBC}),
    [](const testing::TestParamInfo<PaletteCase>& info) { return std::string(info.param.name); });

// Only a CGA without an EGA BIOS waits for the retrace before touching video memory.
unsigned status_reads_of_one_popup(script::Session& session) {
    session.key("Alt-Space");
    session.key("Esc");
    session.run();
    return session.machine().port_reads(platform::port::kCgaStatus);
}

TEST_F(ZantTest, CgaWaitsForTheRetrace) {
    config_.adapter = platform::sim::Adapter::cga;
    make_dictionary("words", "WORDS");
    start("WORDS", {"a house"}, 0, 3);
    // Saving and restoring the window alone touch 2400 cells, each after two status reads.
    EXPECT_GT(status_reads_of_one_popup(session()), 2 * 2400u);
}

TEST_F(ZantTest, EgaAndVgaDoNotWaitForTheRetrace) {
    for (auto adapter : {platform::sim::Adapter::ega, platform::sim::Adapter::vga}) {
        config_.adapter = adapter;
        script::Session other(config_);
        make_dictionary("words", "WORDS");
        ASSERT_EQ(other.start_zant("WORDS").outcome, platform::sim::Outcome::resident);
        EXPECT_EQ(status_reads_of_one_popup(other), 0u);
    }
}

struct UnusableMode {
    const char* name;
    uint16_t offset; // in the BIOS data area
    uint16_t value;
};

class UnusableScreen : public ZantTest, public testing::WithParamInterface<UnusableMode> {};

// A program that switched to such a mode: Alt-Space does nothing and the screen stays as it is;
// not even the dictionary is loaded. The key itself went to the framework, not the program.
TEST_P(UnusableScreen, AltSpaceDoesNothing) {
    make_dictionary("words", "WORDS");
    start("WORDS", {"a house by the sea"}, 0, 3);
    std::vector<std::string> before;
    session().then([&] {
        pc().write_word({GetParam().offset, platform::bda::kSegment}, GetParam().value);
        for (int r = 0; r < 25; ++r)
            before.push_back(row(r));
    });
    session().key("Alt-Space");
    session().wait(2);
    session().then([&] {
        for (int r = 0; r < 25; ++r)
            EXPECT_EQ(row(r), before[size_t(r)]) << r;
        EXPECT_FALSE(zant().dictionary().loaded());
        EXPECT_EQ(typed(), "");
    });
    session().run();
}

INSTANTIATE_TEST_SUITE_P(
    Table, UnusableScreen,
    testing::Values(UnusableMode{"Graphics320", platform::bda::kVideoMode, 0x0004},
                    UnusableMode{"Graphics640", platform::bda::kVideoMode, 0x0006},
                    UnusableMode{"Text40", platform::bda::kVideoMode, 0x0001},
                    UnusableMode{"FortyColumns", platform::bda::kColumns, 40}),
    [](const testing::TestParamInfo<UnusableMode>& info) { return std::string(info.param.name); });

// Every cell of the top 15 rows, attributes included, and the cursor come back after ESC.
TEST_F(ZantTest, EscapeRestoresRowsAndCursorExactly) {
    make_dictionary("words", "WORDS");
    std::vector<std::string> lines;
    for (int r = 0; r < 25; ++r)
        lines.push_back("line " + std::to_string(r) + " of the house on the sea");
    start("WORDS", lines, 7, 9);
    std::vector<std::pair<uint8_t, uint8_t>> before;
    platform::sim::Cursor cursor_before{};
    auto snapshot = [&] {
        std::vector<std::pair<uint8_t, uint8_t>> cells_now;
        for (int r = 0; r < 25; ++r)
            for (int c = 0; c < 80; ++c)
                cells_now.emplace_back(pc().character(r, c), pc().attribute(r, c));
        return cells_now;
    };
    session().then([&] {
        before = snapshot();
        cursor_before = pc().cursor();
    });
    session().key("Alt-Space");
    session().type("wor");
    session().key("Down");
    session().key("Esc");
    session().then([&] {
        EXPECT_TRUE(snapshot() == before);
        platform::sim::Cursor cursor = pc().cursor();
        EXPECT_EQ(cursor.row, cursor_before.row);
        EXPECT_EQ(cursor.column, cursor_before.column);
        EXPECT_EQ(cursor.start_line, cursor_before.start_line);
        EXPECT_EQ(cursor.end_line, cursor_before.end_line);
    });
    session().run();
}

// A title wider than its panel is cut to the panel and stays cut.
TEST_F(ZantTest, LongTitleIsCutToThePanel) {
    make_dictionary("five", "FIVE"); // panel width 7: inner 7 cells
    start("FIVE", {"one"}, 0, 1);
    session().key("Alt-Space");
    session().then([&] {
        EXPECT_EQ(cells(1, 0, 9), "╒ Призна╕");
        EXPECT_EQ(zant().dictionary().header().title1.length(), 7u);
    });
    session().key("Esc");
    session().key("Alt-Space");
    session().then([&] { EXPECT_EQ(cells(1, 0, 9), "╒ Призна╕"); });
    session().run();
}

} // namespace
} // namespace zant_test
