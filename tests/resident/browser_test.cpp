// The page of 11 records, the navigation keys, the prefix search and the search as you type.
#include "zant_test.h"

#include "resident/zant.h"

namespace zant_test {
namespace {

class Browsing : public ZantTest {
  protected:
    // ZANT with `dictionary`, popped up over an empty screen (no picked word: record 1 current).
    void pop_up(const std::string& source) {
        make_dictionary(source, "DICT");
        start("DICT", {""}, 0, 0);
        session().key("Alt-Space");
    }
    std::string search_field() { return cells(14, 29, 8); }
    uint32_t records_read() { return zant().dictionary().records_read(); }
    size_t tones() { return pc().tones().size(); }
};

// dom.DIC: дверь, дом, дома, дорога, ель (records 1 to 5 on rows 2 to 6).
TEST_F(Browsing, TypingNarrowsToTheFirstMatchAndRefusesANonMatch) {
    pop_up("dom");
    struct Keystroke {
        const char* key;
        int row;           // of the highlighted record
        const char* field; // the search field afterwards
        size_t tones;      // sounded so far
    };
    const Keystroke strokes[] = {
        {"д", 2, "д       ", 0},     {"о", 3, "до      ", 0},
        {"м", 3, "дом     ", 0},     {"а", 4, "дома    ", 0},
        {"х", 4, "дома    ", 1},     {"Backspace", 3, "дом     ", 1},
        {"Space", 3, "дом     ", 1}, {"Backspace", 3, "дом     ", 1},
        {"р", 3, "дом     ", 2},
    };
    for (const Keystroke& stroke : strokes) {
        session().key(stroke.key);
        session().then([this, stroke] {
            EXPECT_EQ(highlighted_row(), stroke.row) << stroke.key;
            EXPECT_EQ(search_field(), stroke.field) << stroke.key;
            EXPECT_EQ(tones(), stroke.tones) << stroke.key;
        });
    }
    session().run();
}

// Space is a search character: ДОМ and a space is the word ДОМ alone, not ДОМА.
TEST_F(Browsing, TrailingSpaceMatchesOnlyTheWholeWord) {
    pop_up("dom");
    session().type(cp866("ДОМ "));
    session().then([&] {
        EXPECT_EQ(cells(3, 0, 5), "│ дом");
        EXPECT_EQ(highlighted_row(), 3);
        EXPECT_EQ(tones(), 0u);
    });
    session().key("Esc");
    session().key("Alt-Space");
    session().type(cp866("дорог "));
    session().then([&] {
        EXPECT_EQ(tones(), 1u);
        EXPECT_EQ(search_field(), "дорог   ");
        EXPECT_EQ(highlighted_row(), 5);
    });
    session().run();
}

TEST_F(Browsing, NinthCharacterIsIgnored) {
    pop_up("words");
    session().type("household");
    session().then([&] {
        EXPECT_EQ(search_field(), "househol");
        EXPECT_EQ(tones(), 0u);
        EXPECT_NE(row(highlighted_row()).find("household"), std::string::npos);
    });
    session().run();
}

// Case is folded as CP866 folding does it; Ё and ё stay apart. yo.DIC: Ёж, Ёлка, ёж.
TEST_F(Browsing, CaseFoldingOfTheSearch) {
    pop_up("yo");
    session().type(cp866("ё"));
    session().then([&] { EXPECT_EQ(highlighted_row(), 4); });
    session().key("Esc");
    session().key("Alt-Space");
    // The first of the two records under Ё, though the index's keys are folded already.
    session().type(cp866("Ё"));
    session().then([&] { EXPECT_EQ(highlighted_row(), 2); });
    session().key("Esc");
    session().key("Alt-Space");
    session().type(cp866("ЁЛ"));
    session().then([&] { EXPECT_EQ(highlighted_row(), 3); });
    session().run();
}

TEST_F(Browsing, UpperCaseFindsLowerCase) {
    pop_up("words");
    session().type("HOUSE");
    session().then([&] {
        EXPECT_NE(row(highlighted_row()).find("│ house "), std::string::npos);
        EXPECT_EQ(tones(), 0u);
    });
    session().run();
}

// "!" sorts before "a", the first record: the index alone refuses it.
TEST_F(Browsing, KeyBeforeTheFirstRecordReadsNothing) {
    pop_up("words");
    uint32_t before = 0;
    session().then([&] { before = records_read(); });
    session().type("!");
    session().then([&] {
        EXPECT_EQ(records_read(), before);
        EXPECT_EQ(tones(), 1u);
        EXPECT_EQ(search_field(), "        ");
    });
    session().run();
}

// numbered.DIC: item01 to item40.
std::string item_row(int n) {
    char name[16];
    std::snprintf(name, sizeof name, " item%02d", n);
    char translation[32];
    std::snprintf(translation, sizeof translation, " перевод номер %02d", n);
    return list_row(name, 8, translation);
}

TEST_F(Browsing, PageUpFromTopElevenAndFromTopFive) {
    pop_up("numbered");
    session().type("item12"); // page 11 to 21, one record of context above the hit
    session().then([&] {
        EXPECT_EQ(row(2), item_row(11));
        EXPECT_EQ(highlighted_row(), 3);
    });
    session().key("PgUp"); // ends the search and pages at once
    session().then([&] {
        EXPECT_EQ(row(2), item_row(1));
        EXPECT_EQ(row(12), item_row(11));
        EXPECT_EQ(highlighted_row(), 2);
    });
    for (int i = 0; i < 14; ++i)
        session().key("Down"); // scrolls to the page 5 to 15
    session().key("Up");       // current 14
    session().then([&] {
        EXPECT_EQ(row(2), item_row(5));
        EXPECT_EQ(highlighted_row(), 11);
    });
    session().key("PgUp");
    session().then([&] {
        EXPECT_EQ(row(2), item_row(1));
        EXPECT_EQ(row(12), item_row(11));
        EXPECT_EQ(highlighted_row(), 4); // record 3: 14 less 11
    });
    session().key("PgUp");
    session().then([&] { EXPECT_EQ(highlighted_row(), 2); });
    session().run();
}

TEST_F(Browsing, PageDownToTheLastPage) {
    pop_up("numbered");
    session().key("Down");
    const int tops[] = {12, 23, 30, 30};
    const int rows[] = {3, 3, 7, 12};
    for (int i = 0; i < 4; ++i) {
        session().key("PgDn");
        session().then([&, i] {
            EXPECT_EQ(row(2), item_row(tops[i])) << i;
            EXPECT_EQ(highlighted_row(), rows[i]) << i;
        });
    }
    session().run();
}

// On the page that already holds record 1 (or the last record) only the highlight moves.
TEST_F(Browsing, HomeAndEndOnTheirOwnPageReadNothing) {
    pop_up("numbered");
    uint32_t before = 0;
    session().key("Down");
    session().key("Down");
    session().then([&] { before = records_read(); });
    session().key("Home");
    session().then([&] {
        EXPECT_EQ(highlighted_row(), 2);
        EXPECT_EQ(records_read(), before);
    });
    session().key("End");
    session().then([&] {
        EXPECT_EQ(row(2), item_row(30));
        EXPECT_EQ(highlighted_row(), 12);
    });
    session().key("Up");
    session().then([&] { before = records_read(); });
    session().key("End");
    session().then([&] {
        EXPECT_EQ(highlighted_row(), 12);
        EXPECT_EQ(records_read(), before);
    });
    session().key("Home");
    session().then([&] {
        EXPECT_EQ(row(2), item_row(1));
        EXPECT_EQ(highlighted_row(), 2);
    });
    session().run();
}

// Moving past the page's edge scrolls by one row and reads only the one new record.
TEST_F(Browsing, LineScrollingReadsOneRecord) {
    pop_up("numbered");
    for (int i = 0; i < 10; ++i)
        session().key("Down");
    uint32_t before = 0;
    session().then([&] {
        EXPECT_EQ(highlighted_row(), 12);
        before = records_read();
    });
    session().key("Down");
    session().then([&] {
        EXPECT_EQ(records_read(), before + 1);
        EXPECT_EQ(row(2), item_row(2));
        EXPECT_EQ(row(12), item_row(12));
        EXPECT_EQ(highlighted_row(), 12);
        EXPECT_EQ(attributes(11, 1, 8), std::vector<uint8_t>(8, 0x30));
    });
    for (int i = 0; i < 10; ++i)
        session().key("Up");
    session().key("Up");
    session().then([&] {
        EXPECT_EQ(row(2), item_row(1));
        EXPECT_EQ(row(12), item_row(11));
        EXPECT_EQ(highlighted_row(), 2);
    });
    session().run();
}

TEST_F(Browsing, UpOnTheFirstAndDownOnTheLastDoNothing) {
    pop_up("numbered");
    session().key("Up");
    session().then([&] {
        EXPECT_EQ(row(2), item_row(1));
        EXPECT_EQ(highlighted_row(), 2);
    });
    session().key("End");
    session().key("Down");
    session().then([&] {
        EXPECT_EQ(row(2), item_row(30));
        EXPECT_EQ(row(12), item_row(40));
        EXPECT_EQ(highlighted_row(), 12);
    });
    session().run();
}

// five.DIC: five records fill rows 2 to 6 on every page; rows 7 to 12 stay blank.
TEST_F(Browsing, ShortDictionaryShowsItsRecordsOnly) {
    pop_up("five");
    auto blank_below = [&] {
        for (int r = 7; r <= 12; ++r)
            EXPECT_EQ(row(r), list_row("", 7, "")) << r;
        EXPECT_EQ(cells(6, 0, 5), "│ two");
    };
    session().then(blank_below);
    for (const char* key :
         {"PgDn", "End", "PgUp", "Home", "Down", "Down", "Down", "Down", "Down"}) {
        session().key(key);
        session().then(blank_below);
    }
    session().then([&] { EXPECT_EQ(highlighted_row(), 6); });
    session().run();
}

// A picked word whose first letter matches nothing leaves record 1 current, on the first row.
TEST_F(Browsing, PickedWordWithoutMatchShowsRecordOne) {
    for (const char* word : {"zebra", "quiet"}) {
        make_dictionary("words", "DICT");
        script::Session other(config_);
        ASSERT_EQ(other.start_zant("DICT").outcome, platform::sim::Outcome::resident);
        other.foreground().lines = {word};
        other.foreground().cursor_column = 2;
        other.key("Alt-Space");
        other.then([&] {
            EXPECT_EQ(other.machine().attribute(2, 1), 0x1E) << word;
            EXPECT_EQ(other.machine().character(2, 2), 'a') << word;
            EXPECT_EQ(other.machine().attribute(3, 1), 0x30) << word;
        });
        other.run();
    }
}

// The longest prefix that has a match decides: "housework" finds house.
TEST_F(Browsing, PickedWordLongestMatchingPrefix) {
    make_dictionary("words", "DICT");
    start("DICT", {"do the housework now"}, 0, 9);
    session().key("Alt-Space");
    session().then([&] {
        int highlighted = highlighted_row();
        ASSERT_GT(highlighted, 0);
        EXPECT_EQ(cells(highlighted, 0, 8), "│ house ");
        EXPECT_EQ(search_field(), "        ");
    });
    session().run();
}

} // namespace
} // namespace zant_test
