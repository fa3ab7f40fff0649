/*
 * Checks the bytes a program receives for a key, whether the key comes from the user's terminal or
 * as a PC key word. Both are first turned into an `EmulatorKey`, which `bytes_for` sends through a
 * `ChildScreen`, so the encoding follows the modes the program has set. Characters outside the
 * PC's set are also checked through `character_bytes`, which needs no screen.
 */
#include "apps/terminal/program_keys.h"

#include "apps/terminal/child_screen.h"

#include <gtest/gtest.h>

#include <string>

namespace terminal {
namespace {

// The bytes the program receives for a key, with the program's modes set by `modes` first.
std::string bytes_for(const EmulatorKey& k, const std::string& modes = "") {
    ChildScreen s(25, 80);
    s.feed(modes.data(), modes.size());
    // Empties the input collected so far, so that an answer to the mode sequences could not be
    // mistaken for the key's bytes.
    s.take_input();
    if (k.named)
        s.send_key(k.key, k.modifiers);
    else
        s.send_char(k.character, k.modifiers);
    return s.take_input();
}

TEST(ProgramKeys, TheUsersKeyKeepsEveryModifier) {
    const struct {
        TerminalKey key;
        std::string bytes;
    } cases[] = {
        {TerminalKey::of('a'), "a"},
        {TerminalKey::of(0x0434), "\xD0\xB4"},
        {TerminalKey::of(control::kEnter), "\r"},
        {TerminalKey::of(control::kLineFeed), "\n"},
        {TerminalKey::of(control::kBackspace), "\x7f"},
        {TerminalKey::of(control::kBackspaceCtrlH), "\x08"},
        {TerminalKey::of(control::kEscape), "\x1b"},
        {TerminalKey::of(control::kTab), "\t"},
        {TerminalKey::of(control::kTab, modifier::kShift), "\x1b[Z"},
        {TerminalKey::of(0x03), "\x03"},
        {TerminalKey::of(' ', modifier::kAlt), "\x1b "},
        {TerminalKey::of('x', modifier::kAlt), "\x1bx"},
        {TerminalKey::of(NamedKey::up), "\x1b[A"},
        {TerminalKey::of(NamedKey::up, modifier::kShift), "\x1b[1;2A"},
        {TerminalKey::of(NamedKey::left, modifier::kCtrl), "\x1b[1;5D"},
        {TerminalKey::of(NamedKey::del), "\x1b[3~"},
        {TerminalKey::of(NamedKey::page_down), "\x1b[6~"},
        {TerminalKey::of(NamedKey::f1), "\x1bOP"},
        {TerminalKey::of(NamedKey::f5), "\x1b[15~"},
        {TerminalKey::of(NamedKey::f10), "\x1b[21~"},
        {TerminalKey::of(NamedKey::f12), "\x1b[24~"},
        {TerminalKey::of('j', modifier::kCtrl), "\n"}, // its control character, not CSI u
        {TerminalKey::of('j', modifier::kCtrl | modifier::kAlt), "\x1b\n"},
        {TerminalKey::of(0x20AC), "\xE2\x82\xAC"}, // €: not in CP866, to the program as it is
    };
    for (const auto& c : cases)
        EXPECT_EQ(bytes_for(emulator_key_of(c.key)), c.bytes) << c.bytes;
}

// Alt puts an ESC in front, while Ctrl has no effect on such a character: U+4E2D with Ctrl gives
// its plain three bytes.
TEST(ProgramKeys, CharactersThePcLacksGoAsUtf8WithAnEscForAlt) {
    EXPECT_EQ(character_bytes(TerminalKey::of(0xE9)), "\xC3\xA9");
    EXPECT_EQ(character_bytes(TerminalKey::of(0xE9, modifier::kAlt)), "\x1b\xC3\xA9");
    EXPECT_EQ(character_bytes(TerminalKey::of(0x1F600)), "\xF0\x9F\x98\x80");
    EXPECT_EQ(character_bytes(TerminalKey::of(0x4E2D, modifier::kCtrl)), "\xE4\xB8\xAD");
}

// After "\x1b[?1h" the cursor keys start with ESC O instead of ESC [, and "\x1b[?1l" takes that
// back. The key word 0x4800 must follow the mode just as the user's Up does.
TEST(ProgramKeys, CursorKeysFollowTheProgramsApplicationMode) {
    EmulatorKey up = emulator_key_of(TerminalKey::of(NamedKey::up));
    EXPECT_EQ(bytes_for(up, "\x1b[?1h"), "\x1bOA");
    EXPECT_EQ(bytes_for(up, "\x1b[?1h\x1b[?1l"), "\x1b[A");
    auto word_up = emulator_key_of_word(0x4800);
    ASSERT_TRUE(word_up.has_value());
    EXPECT_EQ(bytes_for(*word_up, "\x1b[?1h"), "\x1bOA");
}

// A low byte other than 0 is a CP866 character: 0x00CD is ═, sent as E2 95 90. If it is 0, the
// scan code names the key, as 0x4B does for Left. Backspace and Ctrl-H share the character 0x08,
// so only the scan codes 0x0E and 0x23 tell them apart.
TEST(ProgramKeys, KeyWordsOnTheirOwn) {
    const struct {
        uint16_t word;
        std::string bytes;
    } cases[] = {
        {0x0068, "h"},        // typed by ZANT: scan code 0
        {0x00A4, "\xD0\xB4"}, // CP866 д
        {0x00CD, "\xE2\x95\x90"},
        {0x1E61, "a"},
        {0x1C0D, "\r"},
        {0x1C0A, "\n"},
        {0x0E08, "\x7f"}, // Backspace
        {0x2308, "\x08"}, // Ctrl-H
        {0x0F09, "\t"},
        {0x011B, "\x1b"},
        {0x2E03, "\x03"}, // Ctrl-C
        {0x4B00, "\x1b[D"},
        {0x4700, "\x1b[H"},
        {0x5300, "\x1b[3~"},
        {0x3B00, "\x1bOP"},
        {0x4400, "\x1b[21~"},
    };
    for (const auto& c : cases) {
        auto k = emulator_key_of_word(c.word);
        // Fatal, because the optional is dereferenced on the next line.
        ASSERT_TRUE(k.has_value()) << std::hex << c.word;
        EXPECT_EQ(bytes_for(*k), c.bytes) << std::hex << c.word;
    }
    EXPECT_FALSE(emulator_key_of_word(0x0000).has_value());
    EXPECT_FALSE(emulator_key_of_word(0x1000).has_value()); // Alt-Q: nothing known of it
}

} // namespace
} // namespace terminal
