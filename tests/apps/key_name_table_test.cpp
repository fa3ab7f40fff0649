/*
 * Checks how typed key names become keys: find turns a whole name into the terminal's key and the
 * PC's scan code, and take_prefix strips modifiers from the front of a name.
 */
#include "apps/key_name_table.h"

#include "platform/scan_codes.h"

#include <gtest/gtest.h>

namespace key_name_table {
namespace {

namespace scan = platform::scan;
using terminal::NamedKey;
using terminal::TerminalKey;

TEST(KeyNames, EachNameGivesTheTerminalsKeyAndThePcsKey) {
    // Letter case does not matter, and two names may share a key, as Ins and Insert do. F12 is
    // found with scan code 0, so a found name need not have a PC key.
    const struct {
        const char* name;
        TerminalKey key;
        uint8_t scan;
    } cases[] = {
        {"esc", TerminalKey::of(0x1B), scan::kEsc},
        {"Enter", TerminalKey::of(0x0D), scan::kEnter},
        {"SPACE", TerminalKey::of(' '), scan::kSpace},
        {"Backspace", TerminalKey::of(0x7F), scan::kBackspace},
        {"Ins", TerminalKey::of(NamedKey::insert), scan::kInsert},
        {"Insert", TerminalKey::of(NamedKey::insert), scan::kInsert},
        {"pagedown", TerminalKey::of(NamedKey::page_down), scan::kPageDown},
        {"PgDn", TerminalKey::of(NamedKey::page_down), scan::kPageDown},
        {"F10", TerminalKey::of(NamedKey::f10), scan::kF10},
        {"F12", TerminalKey::of(NamedKey::f12), 0},
    };
    for (const auto& c : cases) {
        const KeyName* k = find(c.name);
        ASSERT_NE(k, nullptr) << c.name;
        EXPECT_EQ(k->key, c.key) << c.name;
        EXPECT_EQ(k->scan, c.scan) << c.name;
    }
    // A leading zero is refused, and find does not take modifier prefixes off by itself.
    for (const char* name : {"", "F13", "F0", "F01", "Escape", "x", "Ctrl-x"})
        EXPECT_EQ(find(name), nullptr) << name;
}

TEST(KeyNames, PrefixesComeOffOneAtATimeWhileSomethingFollows) {
    // The last hyphen is the key itself: once "Shift-" is gone, "-" has nothing after it and
    // stays.
    std::string_view name = "ctrl-ALT-Shift--";
    EXPECT_EQ(take_prefix(name), terminal::modifier::kCtrl);
    EXPECT_EQ(take_prefix(name), terminal::modifier::kAlt);
    EXPECT_EQ(take_prefix(name), terminal::modifier::kShift);
    EXPECT_EQ(name, "-");
    EXPECT_EQ(take_prefix(name), std::nullopt);
    std::string_view bare = "Ctrl-";
    // A refused prefix leaves the view unchanged.
    EXPECT_EQ(take_prefix(bare), std::nullopt);
    EXPECT_EQ(bare, "Ctrl-");
}

} // namespace
} // namespace key_name_table
