/*
 * Feeds raw terminal bytes to KeyDecoder and compares the UserInput items it appends: keys, mouse
 * reports, focus changes and pastes. Time is passed in as plain millisecond numbers, so no test
 * sleeps. The table tests go through `inputs` or `decode`, which send everything in one write and
 * then let the escape time run out. The later tests drive feed, deadline and expire themselves, to
 * check what is held back when a sequence, a character or a paste is split across reads.
 */
#include "apps/terminal/key_decoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace terminal {
namespace {

using K = TerminalKey;
constexpr uint8_t kShift = modifier::kShift, kAlt = modifier::kAlt, kCtrl = modifier::kCtrl;

using Kind = UserInput::Kind;

// Everything `bytes` decodes to, sent in one write and then left alone past the escape time.
std::vector<UserInput> inputs(const std::string& bytes, bool eight_bit_alt = true) {
    KeyDecoder d(kEscapeTimeMs, eight_bit_alt);
    std::vector<UserInput> out;
    // The time given here starts the escape wait, so the expire below falls exactly on the
    // deadline and releases a sequence still unfinished, such as a lone ESC.
    d.feed(bytes.data(), bytes.size(), 1000, out);
    d.expire(1000 + kEscapeTimeMs, out);
    return out;
}

// The keys of `inputs`, which must all be keys.
std::vector<K> keys_of(const std::vector<UserInput>& in) {
    std::vector<K> keys;
    for (const UserInput& i : in) {
        // A failed check doesn't stop the loop, so an item of another kind still adds its `key`
        // member and the caller's comparison runs as well.
        EXPECT_EQ(i.kind, Kind::key);
        keys.push_back(i.key);
    }
    return keys;
}

// Works with eight_bit_alt on; a test that needs it off calls `inputs` directly.
std::vector<K> decode(const std::string& bytes) {
    return keys_of(inputs(bytes));
}

// Column and row count from 1, as in the reports themselves.
UserInput mouse(int code, bool release, int column, int row) {
    UserInput in = UserInput::of(Kind::mouse);
    in.mouse = {code, release, column, row};
    return in;
}

UserInput pasted(const std::string& text) {
    UserInput in = UserInput::of(Kind::paste_text);
    in.text = text;
    return in;
}

TEST(KeyDecoder, CharactersAndControlCharacters) {
    const struct {
        std::string bytes;
        std::vector<K> keys;
    } cases[] = {
        {"a", {K::of('a')}},
        {"A~", {K::of('A'), K::of('~')}},
        {"\r", {K::of(control::kEnter)}},
        {"\n", {K::of(control::kLineFeed)}}, // Ctrl-J: Ctrl-Enter
        {"\t", {K::of(control::kTab)}},
        {"\x7f", {K::of(control::kBackspace)}},
        {"\x03", {K::of(0x03)}},
        {"\x1d", {K::of(control::kCtrlRightBracket)}},
        {"\xD0\xB4\xD0\xBE\xD0\xBC", {K::of(0x0434), K::of(0x043E), K::of(0x043C)}},
        {"\xE2\x82\xAC", {K::of(0x20AC)}},
        {"\xFF"
         "b",
         {K::of('b')}}, // a byte that starts no UTF-8 character is dropped
    };
    for (const auto& c : cases)
        EXPECT_EQ(decode(c.bytes), c.keys) << c.bytes;
}

// An ESC joins the key after it only when both are there before the escape time ends. ESC [ and
// ESC O also begin longer sequences, so they become Alt-[ and Alt-O only once `inputs` has let
// that time pass. A second ESC isn't taken as Alt-Esc: two Esc keys come out.
TEST(KeyDecoder, AltIsAnEscInFrontOfAKey) {
    const struct {
        std::string bytes;
        std::vector<K> keys;
    } cases[] = {
        {"\x1b ", {K::of(' ', kAlt)}}, // Alt-Space, as tmux sends it: one write
        {"\x1bx", {K::of('x', kAlt)}},
        {"\x1b\x7f", {K::of(control::kBackspace, kAlt)}},
        {"\x1b\xD0\xB4", {K::of(0x0434, kAlt)}},
        {"\x1b\x1b", {K::of(control::kEscape), K::of(control::kEscape)}},
        {"\x1b", {K::of(control::kEscape)}},
        {"\x1b[", {K::of('[', kAlt)}},
        {"\x1bO", {K::of('O', kAlt)}},
    };
    // The message leaves out the leading ESC, so a terminal showing a failure doesn't act on the
    // sequence.
    for (const auto& c : cases)
        EXPECT_EQ(decode(c.bytes), c.keys) << c.bytes.substr(1);
}

TEST(KeyDecoder, XtermSequencesOfTheCursorAndFunctionKeys) {
    // The modifier number is 1 plus a sum of bits: Shift 1, Alt 2, Ctrl 4, Super 8, Num Lock 128.
    // So 5 is Ctrl, 7 is Alt with Ctrl, and 133 is 1 + 128 + 4, Ctrl once Num Lock is ignored.
    // Ctrl with a letter becomes its control code, 97 giving 0x01, except for j: its code 0x0A
    // already stands for Ctrl-Enter, so it keeps the letter and a kCtrl flag.
    const struct {
        std::string bytes;
        K key;
    } cases[] = {
        {"\x1b[A", K::of(NamedKey::up)},
        {"\x1b[B", K::of(NamedKey::down)},
        {"\x1b[C", K::of(NamedKey::right)},
        {"\x1b[D", K::of(NamedKey::left)},
        {"\x1bOA", K::of(NamedKey::up)},
        {"\x1bOD", K::of(NamedKey::left)},
        {"\x1b[H", K::of(NamedKey::home)},
        {"\x1b[F", K::of(NamedKey::end)},
        {"\x1bOH", K::of(NamedKey::home)},
        {"\x1bOF", K::of(NamedKey::end)},
        {"\x1b[1~", K::of(NamedKey::home)},
        {"\x1b[4~", K::of(NamedKey::end)},
        {"\x1b[7~", K::of(NamedKey::home)},
        {"\x1b[8~", K::of(NamedKey::end)},
        {"\x1b[2~", K::of(NamedKey::insert)},
        {"\x1b[3~", K::of(NamedKey::del)},
        {"\x1b[5~", K::of(NamedKey::page_up)},
        {"\x1b[6~", K::of(NamedKey::page_down)},
        {"\x1bOP", K::of(NamedKey::f1)},
        {"\x1bOS", K::of(NamedKey::f4)},
        {"\x1b[11~", K::of(NamedKey::f1)},
        {"\x1b[15~", K::of(NamedKey::f5)},
        {"\x1b[17~", K::of(NamedKey::f6)},
        {"\x1b[21~", K::of(NamedKey::f10)},
        {"\x1b[23~", K::of(NamedKey::f11)},
        {"\x1b[24~", K::of(NamedKey::f12)},
        {"\x1b[[A", K::of(NamedKey::f1)}, // the Linux console
        {"\x1b[[E", K::of(NamedKey::f5)},
        {"\x1b[Z", K::of(control::kTab, kShift)},
        {"\x1b[1;5D", K::of(NamedKey::left, kCtrl)},
        {"\x1b[1;5C", K::of(NamedKey::right, kCtrl)}, // the translation panel's word keys
        {"\x1b[1;5H", K::of(NamedKey::home, kCtrl)},  // ... and its panel-width keys
        {"\x1b[1;5F", K::of(NamedKey::end, kCtrl)},
        {"\x1b[1;2A", K::of(NamedKey::up, kShift)},
        {"\x1b[1;3C", K::of(NamedKey::right, kAlt)},
        {"\x1b[1;7B", K::of(NamedKey::down, kAlt | kCtrl)},
        {"\x1b[3;5~", K::of(NamedKey::del, kCtrl)},
        {"\x1b[1;2P", K::of(NamedKey::f1, kShift)},
        {"\x1b[17;3~", K::of(NamedKey::f6, kAlt)},
        {"\x1b[27;5;13~", K::of(control::kLineFeed)}, // Ctrl-Enter (modifyOtherKeys)
        {"\x1b[13;5u", K::of(control::kLineFeed)},    // Ctrl-Enter (CSI u)
        {"\x1b[97;5u", K::of(0x01)},                  // Ctrl-A
        {"\x1b[27;5;106~", K::of('j', kCtrl)},        // Ctrl-J, not Ctrl-Enter
        {"\x1b[106;5u", K::of('j', kCtrl)},
        {"\x1b[27;3;32~", K::of(' ', kAlt)}, // Alt-Space (modifyOtherKeys)
        {"\x1b[32;3u", K::of(' ', kAlt)},    // Alt-Space (kitty)
        {"\x1b[27u", K::of(control::kEscape)},
        {"\x1b[27;3u", K::of(control::kEscape, kAlt)},
        {"\x1b[99;133u", K::of(0x03)},     // Ctrl-C with Num Lock on
        {"\x1b[97:65;6u", K::of(0x01)},    // Ctrl-Shift-A with its shifted key
        {"\x1b[120;9u", K::of('x', kAlt)}, // Super taken as Alt
        {"\x1b[57399u", K::of('0')},       // the keypad's keys in kitty's protocol
        {"\x1b[57414u", K::of(control::kEnter)},
        {"\x1b[57419;5u", K::of(NamedKey::up, kCtrl)},
        {"\x1b[57426u", K::of(NamedKey::del)},
        {"\x1bOM", K::of(control::kEnter)},
        {"\x1bOp", K::of('0')},
    };
    for (const auto& c : cases)
        EXPECT_EQ(decode(c.bytes), std::vector<K>{c.key}) << c.bytes.substr(1);
}

// The letter after each sequence must come out as the sole key. That shows the sequence was
// consumed exactly to its final byte, neither leaking its own bytes as keys nor swallowing the
// next one.
TEST(KeyDecoder, ReportsAndUnknownSequencesAreDropped) {
    EXPECT_EQ(decode("\x1b[?1;2c"
                     "a"),
              std::vector<K>{K::of('a')});
    EXPECT_EQ(decode("\x1b[57441u" // kitty's left Shift on its own
                     "b"),
              std::vector<K>{K::of('b')});
    EXPECT_EQ(decode("\x1b[99~"
                     "c"),
              std::vector<K>{K::of('c')});
    // After ESC O a single byte ends the sequence, so z goes with it and d is read afresh.
    EXPECT_EQ(decode("\x1bOz"
                     "d"),
              std::vector<K>{K::of('d')});
}

TEST(KeyDecoder, XtermsEightBitAltSpaceIsAltSpaceUnlessToldOtherwise) {
    // C2 A0 is the UTF-8 form of U+00A0, which is a space (0x20) with the eighth bit set. Just
    // this character is turned into an Alt key; with the option off it stays 0xA0.
    EXPECT_EQ(decode("\xC2\xA0"), std::vector<K>{K::of(' ', kAlt)});
    EXPECT_EQ(keys_of(inputs("\xC2\xA0", false)), std::vector<K>{K::of(0xA0)});
    EXPECT_EQ(decode("\xC3\xA9"), std::vector<K>{K::of(0xE9)}); // é stays é
}

TEST(KeyDecoder, MouseReportsInTheSgrAndX10Forms) {
    // The SGR form writes decimal numbers and ends in M for a press or m for a release. The X10
    // form has three bytes after ESC [ M, each 32 more than its value: #p9 is 35, 112 and 57, so
    // code 3, column 80, row 25. Code 3 there means a release and doesn't say of which button.
    const struct {
        std::string bytes;
        UserInput report;
    } cases[] = {
        {"\x1b[<0;3;4M", mouse(0, false, 3, 4)},
        {"\x1b[<0;3;4m", mouse(0, true, 3, 4)},
        {"\x1b[<2;80;25M", mouse(2, false, 80, 25)},
        {"\x1b[<64;10;5M", mouse(64, false, 10, 5)},     // wheel up
        {"\x1b[<35;200;60M", mouse(35, false, 200, 60)}, // motion, no button
        {"\x1b[<20;1;1M", mouse(20, false, 1, 1)},       // Ctrl-Shift-left
        {"\x1b[M !!", mouse(0, false, 1, 1)},
        {"\x1b[M#p9", mouse(3, true, 80, 25)},
        {"\x1b[M`$%", mouse(64, false, 4, 5)},
    };
    // The q proves that the report ended at the right byte, which matters for X10, where nothing
    // marks the end.
    for (const auto& c : cases)
        EXPECT_EQ(inputs(c.bytes + "q"),
                  (std::vector<UserInput>{c.report, UserInput::of(K::of('q'))}))
            << c.bytes.substr(1);
}

TEST(KeyDecoder, FocusReports) {
    EXPECT_EQ(inputs("\x1b[I\x1b[O"), (std::vector<UserInput>{UserInput::of(Kind::focus_in),
                                                              UserInput::of(Kind::focus_out)}));
}

TEST(KeyDecoder, ABracketedPasteIsItsTextWhateverItHolds) {
    // Between the two markers no byte is interpreted: the carriage return, the lone ESC, the
    // cursor-up sequence and the C2 A0 all stay in the text, though outside a paste each would be
    // a key.
    EXPECT_EQ(inputs("a\x1b[200~ls -l\r\x1b \x1b[A\xC2\xA0\x1b[201~b"),
              (std::vector<UserInput>{UserInput::of(K::of('a')), UserInput::of(Kind::paste_start),
                                      pasted("ls -l\r\x1b \x1b[A\xC2\xA0"),
                                      UserInput::of(Kind::paste_end), UserInput::of(K::of('b'))}));
}

TEST(KeyDecoder, APasteSplitAcrossReadsWaitsForItsEndBeyondTheEscapeTime) {
    KeyDecoder d;
    std::vector<UserInput> out;
    // The write ends inside the end marker ESC [ 201 ~, so its first four bytes must be held back
    // and not given out as pasted text.
    d.feed("\x1b[200~one\x1b[20", 13, 1000, out);
    // A deadline of -1 means nothing is waiting on time. The ESC held here belongs to a paste, so
    // the expire that follows must not release it as a key.
    EXPECT_EQ(d.deadline(), -1);
    d.expire(5000, out);
    // The first two bytes complete the end marker. The ESC after it is outside the paste, so the
    // escape time applies to it again.
    d.feed("1~\x1b", 3, 6000, out);
    d.expire(7000, out);
    EXPECT_EQ(out, (std::vector<UserInput>{UserInput::of(Kind::paste_start), pasted("one"),
                                           UserInput::of(Kind::paste_end),
                                           UserInput::of(K::of(control::kEscape))}));
}

TEST(KeyDecoder, ALoneEscWaitsForTheEscapeTimeOnly) {
    KeyDecoder d;
    std::vector<UserInput> keys;
    d.feed("\x1b", 1, 1000, keys);
    EXPECT_TRUE(keys.empty());
    EXPECT_EQ(d.deadline(), 1000 + kEscapeTimeMs);
    // One millisecond early must release nothing; the deadline itself already counts as expired.
    d.expire(1000 + kEscapeTimeMs - 1, keys);
    EXPECT_TRUE(keys.empty());
    d.expire(1000 + kEscapeTimeMs, keys);
    EXPECT_EQ(keys_of(keys), std::vector<K>{K::of(control::kEscape)});
    EXPECT_EQ(d.deadline(), -1);
}

TEST(KeyDecoder, ASequenceSplitAcrossReadsWithinTheEscapeTimeIsOneKey) {
    KeyDecoder d;
    std::vector<UserInput> keys;
    d.feed("\x1b[1;", 4, 1000, keys);
    d.feed("5", 1, 1005, keys);
    EXPECT_TRUE(keys.empty());
    // A completes Ctrl-Up, while D0, the first byte of a two-byte character, stays in the decoder
    // and adds no key yet.
    d.feed("A\xD0", 2, 1010, keys);
    EXPECT_EQ(keys_of(keys), std::vector<K>{K::of(NamedKey::up, kCtrl)});
    d.feed("\xB4", 1, 1011, keys);
    EXPECT_EQ(keys.back(), UserInput::of(K::of(0x0434)));
}

TEST(KeyDecoder, AnEscFollowedLateIsEscThenTheKey) {
    KeyDecoder d;
    std::vector<UserInput> keys;
    d.feed("\x1b", 1, 1000, keys);
    // Once expire has given out the Esc, the decoder keeps no trace of it, so the space fed later
    // is plain and not Alt-Space.
    d.expire(1000 + kEscapeTimeMs, keys);
    d.feed(" ", 1, 1100, keys);
    EXPECT_EQ(keys_of(keys), (std::vector<K>{K::of(control::kEscape), K::of(' ')}));
}

// The bytes of a character may come any time apart: nothing of it is lost, and nothing waits for
// a deadline meanwhile (else the main loop would wake without end).
TEST(KeyDecoder, ACharacterIsKeptWholeHoweverFarApartItsBytesCome) {
    KeyDecoder d;
    std::vector<UserInput> keys;
    d.feed("\xD1", 1, 1000, keys);
    EXPECT_EQ(d.deadline(), -1);
    d.expire(61000, keys);
    EXPECT_TRUE(keys.empty());
    // 82 completes U+0442 begun by D1, and E4 opens the three-byte U+4E2D, whose other bytes come
    // in two more writes.
    d.feed("\x82\xE4", 2, 61030, keys);
    d.expire(99000, keys);
    d.feed("\xB8", 1, 99001, keys);
    d.expire(120000, keys);
    d.feed("\xAD", 1, 120001, keys);
    EXPECT_EQ(keys_of(keys), (std::vector<K>{K::of(0x0442), K::of(0x4E2D)}));
    // ESC and then, later than the escape time, the start of a character: Esc, then the
    // character whenever it is whole.
    keys.clear();
    // Had B4 come in time, this would be Alt with U+0434. Expiry must give out the ESC alone and
    // keep D0, leaving no deadline and no Alt on the character.
    d.feed("\x1b\xD0", 2, 200000, keys);
    d.expire(200000 + kEscapeTimeMs, keys);
    EXPECT_EQ(d.deadline(), -1);
    d.feed("\xB4", 1, 300000, keys);
    EXPECT_EQ(keys_of(keys), (std::vector<K>{K::of(control::kEscape), K::of(0x0434)}));
    // A lead byte that no continuation follows is dropped, and what follows it kept.
    keys.clear();
    // z is outside 80 to BF, the range of continuation bytes, so it can't complete the character
    // D0 began.
    d.feed("\xD0z", 2, 400000, keys);
    EXPECT_EQ(keys_of(keys), std::vector<K>{K::of('z')});
}

} // namespace
} // namespace terminal
