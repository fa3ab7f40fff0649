/*
 * Checks how a terminal's keys become PC keystrokes, mostly from the receiving end: keys are
 * turned into keyboard events on a simulated machine, a text program runs there, and the words it
 * read are compared with the expected ones. Two tests stop earlier and look at the event queue
 * itself, one for keys that must leave it empty and one for the raw scan codes of a hotkey.
 * Machines are not shared between cases, so no pending event carries over.
 */
#include "apps/terminal/pc_keyboard.h"

#include "platform/sim/machine.h"
#include "platform/sim/text_program.h"

#include <gtest/gtest.h>

#include <vector>

namespace terminal {
namespace {

namespace sim = platform::sim;
using K = TerminalKey;
constexpr uint8_t kShift = modifier::kShift, kAlt = modifier::kAlt, kCtrl = modifier::kCtrl;

// The key words a program reading INT 16h receives after the keyboard events of `keys`.
std::vector<uint16_t> words_for(const std::vector<K>& keys) {
    sim::Machine pc;
    // The events are all queued before the program starts, so their order in the queue alone
    // decides what it reads.
    for (const K& k : keys)
        EXPECT_TRUE(queue_pc_keys(k, pc.events()));
    auto run = pc.run<sim::TextProgram>("C:\\VIEW.COM", "", sim::LoadOptions{},
                                        sim::TextProgram::Options{});
    EXPECT_EQ(run.outcome, sim::Outcome::stopped);
    return pc.program<sim::TextProgram>(run.psp)->keys();
}

TEST(PcKeyboard, TheUsersKeysGiveThePcsKeyWords) {
    const struct {
        K key;
        // High byte the scan code, low byte the character: 0x1E61 is key 0x1E giving 'a' (0x61). A
        // low byte of 0 is a key without a character; a high byte of 0 is a character typed by its
        // code on the keypad.
        uint16_t word;
    } cases[] = {
        {K::of('a'), 0x1E61},
        {K::of('A'), 0x1E41},
        {K::of('!'), 0x0221},
        {K::of(' '), 0x3920},
        {K::of('~'), 0x297E},
        {K::of(control::kEnter), 0x1C0D},
        {K::of(control::kLineFeed), 0x1C0A}, // Ctrl-J is Ctrl-Enter
        {K::of('j', kCtrl), 0x240A},         // ... unless the terminal told the two apart
        {K::of(control::kTab), 0x0F09},
        {K::of(control::kTab, kShift), 0x0F00},
        {K::of(control::kEscape), 0x011B},
        {K::of(control::kBackspace), 0x0E08},
        {K::of(0x03), 0x2E03},
        {K::of(control::kBackspaceCtrlH), 0x2308},
        {K::of(control::kCtrlRightBracket), 0x1B1D},
        {K::of(control::kCtrlBackslash), 0x2B1C},
        {K::of(control::kCtrlAt), 0x0300},
        {K::of(control::kCtrlCaret), 0x071E},
        {K::of(control::kCtrlUnderscore), 0x0C1F},
        {K::of('x', kAlt), 0x2D00},
        {K::of('1', kAlt), 0x7800},
        {K::of(NamedKey::up), 0x4800},
        {K::of(NamedKey::up, kShift), 0x4800}, // not the keypad's 8
        {K::of(NamedKey::up, kAlt), 0x4800},   // not a character code on the keypad
        {K::of(NamedKey::left, kCtrl), 0x7300},
        {K::of(NamedKey::right, kCtrl), 0x7400},
        {K::of(NamedKey::end, kCtrl), 0x7500},
        {K::of(NamedKey::home, kCtrl), 0x7700},
        {K::of(NamedKey::page_down), 0x5100},
        {K::of(NamedKey::insert), 0x5200},
        {K::of(NamedKey::del), 0x5300},
        {K::of(NamedKey::f1), 0x3B00},
        {K::of(NamedKey::f6), 0x4000},
        {K::of(NamedKey::f1, kShift), 0x5400},
        {K::of(NamedKey::f1, kCtrl), 0x5E00},
        {K::of(NamedKey::f1, kAlt), 0x6800},
        {K::of(0x0434), 0x00A4}, // д: Alt and its code on the keypad, as on a PC
        {K::of(0x0401), 0x00F0}, // Ё
        {K::of(0x2550), 0x00CD}, // ═
    };
    for (const auto& c : cases) {
        std::vector<uint16_t> words = words_for({c.key});
        // An ASSERT, since words[0] below must exist. Exactly one word also shows that modifiers
        // and key releases add none of their own.
        ASSERT_EQ(words.size(), 1u) << std::hex << c.word;
        EXPECT_EQ(words[0], c.word) << std::hex << c.word << " got " << words[0];
    }
}

TEST(PcKeyboard, KeysInARowArriveInOrder) {
    EXPECT_EQ(words_for({K::of('l'), K::of('s'), K::of(control::kEnter)}),
              (std::vector<uint16_t>{0x266C, 0x1F73, 0x1C0D}));
}

TEST(PcKeyboard, KeysThePcCannotTypeAreRefused) {
    sim::Machine pc;
    for (const K& k :
         {K::of(NamedKey::f11), K::of(NamedKey::f12), K::of(0x20AC), K::of(0x4E00), K::of(0x2014)})
        EXPECT_FALSE(queue_pc_keys(k, pc.events()));
    // A refused key must not leave part of a keystroke behind either.
    EXPECT_TRUE(pc.events().empty());
}

TEST(PcKeyboard, TheHotkeyIsAltSpace) {
    sim::Machine pc;
    queue_hotkey(pc.events());
    std::vector<uint8_t> codes;
    // Releases are the press codes plus 0x80: 0x39 becomes 0xB9. Space goes up before Alt, so Alt
    // is held for the whole of Space.
    while (!pc.events().empty())
        codes.push_back(pc.events().take().scan);
    EXPECT_EQ(codes, (std::vector<uint8_t>{0x38, 0x39, 0xB9, 0xB8}));
}

} // namespace
} // namespace terminal
