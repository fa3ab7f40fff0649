// The key-script parser: every step, the key names, and the first bad line named.
#include "apps/script/script.h"
#include "platform/scan_codes.h"

#include <gtest/gtest.h>

namespace {

namespace scan = platform::scan;
using script::KeyPress;
using script::parse_key_name;
using script::parse_script;
using script::StepKind;

// Both the parameter and the expected result. `held` is compared as a whole vector, so the order
// of the modifiers counts as well as their presence.
struct KeyCase {
    const char* name;
    std::vector<uint8_t> held;
    uint8_t scan;
};

class KeyNames : public testing::TestWithParam<KeyCase> {};

// The assertion on the optional ends the test before an empty one is dereferenced, and the name is
// printed because the parameter's index alone would say little.
TEST_P(KeyNames, GiveTheKeysTheNameHolds) {
    std::optional<KeyPress> key = parse_key_name(GetParam().name);
    ASSERT_TRUE(key) << GetParam().name;
    EXPECT_EQ(key->held, GetParam().held);
    EXPECT_EQ(key->scan, GetParam().scan);
    // A key with a scan code leaves `character` unset; that field is for text typed by its code,
    // as the Cyrillic test below shows.
    EXPECT_FALSE(key->character);
}

// Key words match in either case ("Esc", "esc"), but a lone letter's case matters: "A" gives left
// Shift with kA, "a" gives kA alone, and "Ctrl-l" adds no Shift. A dash is both separator and key,
// so "Alt--" is Alt with minus. "!" becomes Shift with 1. The prefix makes this suite
// Table/KeyNames, apart from the plain KeyNames tests that follow.
INSTANTIATE_TEST_SUITE_P(
    Table, KeyNames,
    testing::Values(
        KeyCase{"Alt-Space", {scan::kAlt}, scan::kSpace},
        KeyCase{"Ctrl-Alt-Space", {scan::kCtrl, scan::kAlt}, scan::kSpace},
        KeyCase{"Shift-Alt-Space", {scan::kLeftShift, scan::kAlt}, scan::kSpace},
        KeyCase{"Esc", {}, scan::kEsc}, KeyCase{"esc", {}, scan::kEsc},
        KeyCase{"Enter", {}, scan::kEnter}, KeyCase{"Ctrl-Enter", {scan::kCtrl}, scan::kEnter},
        KeyCase{"Tab", {}, scan::kTab}, KeyCase{"Backspace", {}, scan::kBackspace},
        KeyCase{"Home", {}, scan::kHome}, KeyCase{"End", {}, scan::kEnd},
        KeyCase{"PgUp", {}, scan::kPageUp}, KeyCase{"PgDn", {}, scan::kPageDown},
        KeyCase{"Up", {}, scan::kUp}, KeyCase{"Down", {}, scan::kDown},
        KeyCase{"Left", {}, scan::kLeft}, KeyCase{"Right", {}, scan::kRight},
        KeyCase{"Del", {}, scan::kDelete}, KeyCase{"F1", {}, scan::kF1},
        KeyCase{"F6", {}, scan::kF6}, KeyCase{"F10", {}, scan::kF10},
        KeyCase{"Alt-F1", {scan::kAlt}, scan::kF1}, KeyCase{"Ctrl-D", {scan::kCtrl}, scan::kD},
        KeyCase{"Ctrl-l", {scan::kCtrl}, scan::kL}, KeyCase{"Ctrl-Z", {scan::kCtrl}, scan::kZ},
        KeyCase{"a", {}, scan::kA}, KeyCase{"A", {scan::kLeftShift}, scan::kA},
        KeyCase{"Shift-a", {scan::kLeftShift}, scan::kA}, KeyCase{"-", {}, scan::kMinus},
        KeyCase{"Alt--", {scan::kAlt}, scan::kMinus}, KeyCase{"!", {scan::kLeftShift}, scan::k1}));

// The name is UTF-8 and the code expected is its CP866 byte, 0xA4. An empty optional compares
// unequal to a value, so the last check also proves that `character` is set.
TEST(KeyNames, CyrillicCharacterIsTypedAsItsCode) {
    std::optional<KeyPress> key = parse_key_name("д");
    ASSERT_TRUE(key);
    EXPECT_EQ(key->character, uint8_t(0xA4));
}

TEST(KeyNames, RejectWhatNamesNoKey) {
    // Among these are a modifier with no key after it, a function key past F10, two letters run
    // together and a control character. "Alt-д" fails because a letter typed by its code takes no
    // modifier.
    for (const char* name : {"", "Ctrl-", "Foo", "F11", "ab", "Alt-д", "Ctrl-Foo", "\x01"})
        EXPECT_FALSE(parse_key_name(name)) << '"' << name << '"';
}

TEST(ScriptParser, ReadsEveryStep) {
    script::Script parsed = parse_script("# a session\n"
                                         "adapter mda\r\n"
                                         "mode 7\n"
                                         "rows 25\n"
                                         "dos 3.30\n"
                                         "\n"
                                         "start WORDS extra\n"
                                         "text page.txt\n"
                                         "cursor 3 12\n"
                                         "hide-cursor\n"
                                         "reads 21-0A\n"
                                         "key Alt-Space\n"
                                         "type дом \n"
                                         "wait 5\n"
                                         "screen\n"
                                         "attrs\n"
                                         "cursor?\n"
                                         "typed\n"
                                         "tone?\n"
                                         "exit?\n");
    ASSERT_FALSE(parsed.error) << parsed.error->message;
    std::vector<StepKind> kinds;
    for (const script::Step& step : parsed.steps)
        kinds.push_back(step.kind);
    // The kinds are compared as one list, so a missing, extra or misplaced step fails here. The
    // indexes used below rely on this order.
    EXPECT_EQ(kinds, (std::vector<StepKind>{
                         StepKind::adapter, StepKind::mode, StepKind::rows, StepKind::dos,
                         StepKind::start, StepKind::text, StepKind::cursor, StepKind::hide_cursor,
                         StepKind::reads, StepKind::key, StepKind::type, StepKind::wait,
                         StepKind::screen, StepKind::attrs, StepKind::cursor_query, StepKind::typed,
                         StepKind::tone_query, StepKind::exit_query}));
    const auto& steps = parsed.steps;
    EXPECT_EQ(steps[0].adapter, platform::sim::Adapter::mda);
    EXPECT_EQ(steps[0].line, 2);
    EXPECT_EQ(steps[1].number, 7u);
    EXPECT_EQ(steps[3].dos.major, 3);
    // The minor version is a two-digit number, 30 and not 3; the bad scripts below refuse "3.3".
    EXPECT_EQ(steps[3].dos.minor, 30);
    EXPECT_EQ(steps[4].argument, "WORDS extra");
    EXPECT_EQ(steps[5].argument, "page.txt");
    EXPECT_EQ(steps[6].number, 3u);
    EXPECT_EQ(steps[6].column, 12u);
    // 21-0A names interrupt 21h, function 0Ah, the buffered line input of DOS.
    EXPECT_EQ(steps[8].reading, platform::sim::TextProgram::Reading::dos_read_line);
    // The typed text is CP866 and keeps its trailing space.
    EXPECT_EQ(steps[10].argument, "\xA4\xAE\xAC ");
    EXPECT_EQ(steps[11].number, 5u);
    EXPECT_EQ(steps[11].line, 14);
}

// `line` is the number, from 1, of the line the parser must blame.
struct BadLine {
    const char* script;
    int line;
};

class BadScripts : public testing::TestWithParam<BadLine> {};

// The message has to exist, but its wording is left free, so it can change without touching this
// table.
TEST_P(BadScripts, NameTheirFirstBadLine) {
    script::Script parsed = parse_script(GetParam().script);
    ASSERT_TRUE(parsed.error) << GetParam().script;
    EXPECT_EQ(parsed.error->line, GetParam().line);
    EXPECT_FALSE(parsed.error->message.empty());
}

INSTANTIATE_TEST_SUITE_P(Table, BadScripts,
                         testing::Values(BadLine{"jump\n", 1}, BadLine{"screen\nmode 4\n", 2},
                                         BadLine{"rows 24\n", 1}, BadLine{"adapter hercules", 1},
                                         BadLine{"dos 5\n", 1}, BadLine{"dos 3.3\n", 1},
                                         BadLine{"# ok\n\nkey Hyper\n", 3}, BadLine{"wait\n", 1},
                                         BadLine{"wait -1\n", 1}, BadLine{"cursor 3\n", 1},
                                         BadLine{"cursor 3 80\n", 1}, BadLine{"screen now\n", 1},
                                         BadLine{"text\n", 1}, BadLine{"type\n", 1},
                                         BadLine{"reads 16-02\n", 1}, BadLine{"reads\n", 1},
                                         BadLine{"type 日本\n", 1}, BadLine{"key\n", 1}));

} // namespace
