/*
 * Passes hotkey names to parse_hotkey_name and compares what comes back with the expected
 * TerminalKey, or expects no value for a name that must be refused. Both tests are tables, so a
 * new name needs just a new entry.
 */
#include "apps/terminal/hotkey_name.h"

#include <gtest/gtest.h>

namespace terminal {
namespace {

using K = TerminalKey;

TEST(KeyNames, HotkeyNamesAsTheTerminalSendsTheKey) {
    // Ctrl with a character gives its control code without a kCtrl flag: ] is 0x5D, whose low five
    // bits are 0x1D. Alt stays a flag.
    const struct {
        const char* name;
        K key;
    } cases[] = {
        {"F12", K::of(NamedKey::f12)},
        {"f1", K::of(NamedKey::f1)},
        {"Ctrl-F5", K::of(NamedKey::f5, modifier::kCtrl)},
        {"shift-alt-F2", K::of(NamedKey::f2, modifier::kShift | modifier::kAlt)},
        {"Insert", K::of(NamedKey::insert)},
        {"PgDn", K::of(NamedKey::page_down)},
        {"Ctrl-Up", K::of(NamedKey::up, modifier::kCtrl)},
        {"Ctrl-]", K::of(0x1D)},
        {"Ctrl-\\", K::of(0x1C)},
        {"Ctrl-_", K::of(0x1F)},
        {"Ctrl-Space", K::of(0x00)},
        {"Ctrl-@", K::of(0x00)},
        {"ctrl-t", K::of(0x14)},
        {"Ctrl-T", K::of(0x14)},
        {"Alt-z", K::of('z', modifier::kAlt)},
        {"Alt-Shift-z", K::of('Z', modifier::kAlt)},
        {"Ctrl-Alt-x", K::of(0x18, modifier::kAlt)},
        {"Alt--", K::of('-', modifier::kAlt)},
    };
    for (const auto& c : cases) {
        auto k = parse_hotkey_name(c.name);
        ASSERT_TRUE(k.has_value()) << c.name;
        EXPECT_EQ(*k, c.key) << c.name;
    }
}

TEST(KeyNames, KeysThatMustKeepTheirMeaningOrDoNotExistAreRefused) {
    // Ctrl-I, Ctrl-M and Ctrl-[ give the same bytes as Tab, Enter and Esc, so a hotkey there would
    // take those keys too.
    for (const char* name :
         {"", "x", "Space", "Shift-x", "Ctrl-I", "Ctrl-M", "Ctrl-[", "Ctrl-H", "Ctrl-J", "Ctrl-1",
          "F0", "F13", "F01", "Hyper-x", "Ctrl-", "Esc", "Enter", "Tab", "Backspace"})
        EXPECT_FALSE(parse_hotkey_name(name).has_value()) << name;
}

} // namespace
} // namespace terminal
