#include "apps/terminal/key_decoder.h"

#include "apps/terminal/utf8_bytes.h"
#include "dictionary/cp866.h"

#include <algorithm>
#include <iterator>
#include <optional>
#include <string_view>

namespace terminal {

namespace {

constexpr char kEsc = '\x1b';

constexpr std::string_view kPasteEnd = "\x1b[201~";
constexpr int kPasteStart = 200;
constexpr uint32_t kNoBreakSpace = 0xA0;

// One step of decoding: `used` bytes taken (0 with `more`: wait for further bytes).
struct Step {
    size_t used = 0;
    bool more = false;
    bool has_input = false;
    UserInput input;
};

Step wait_for_more() {
    return {0, true, false, {}};
}
Step skip(size_t n) {
    return {n, false, false, {}};
}
Step key(size_t n, TerminalKey k) {
    return {n, false, true, UserInput::of(k)};
}
Step report(size_t n, UserInput input) {
    return {n, false, true, std::move(input)};
}

// A character's bytes may come as far apart as they like (a slow line, a loaded machine): an
// unfinished one waits for the rest, however long, and is no key until then.
Step character(std::string_view s) {
    size_t n = utf8_length(uint8_t(s[0]));
    if (n == 0) return skip(1);
    for (size_t i = 1; i < n && i < s.size(); ++i)
        if ((uint8_t(s[i]) & 0xC0) != 0x80) return skip(1);
    if (s.size() < n) return wait_for_more();
    size_t at = 0;
    uint32_t c = 0;
    if (!dictionary::cp866::decode_utf8(reinterpret_cast<const uint8_t*>(s.data()), n, at, c))
        return skip(1);
    return key(n, TerminalKey::of(c));
}

// The modifier parameter of xterm's and kitty's sequences: 1 + Shift 1, Alt 2, Ctrl 4, xterm's
// Meta or kitty's Super 8 and kitty's Meta 32 (taken as Alt); Hyper and the lock keys count for
// nothing.
uint8_t modifiers_of(int parameter) {
    if (parameter < 2) return 0;
    int bits = parameter - 1;
    uint8_t m = 0;
    if (bits & 1) m |= modifier::kShift;
    if (bits & (2 | 8 | 32)) m |= modifier::kAlt;
    if (bits & 4) m |= modifier::kCtrl;
    return m;
}

// A character with modifiers as a terminal's keyboard would have sent it plainly: Ctrl with a
// letter or one of @[\]^_ is the control character, Ctrl-Enter is Ctrl-J. Ctrl-J itself stays
// Ctrl with the letter, so that it is not taken for Ctrl-Enter.
TerminalKey plain_character(uint32_t c, uint8_t mods) {
    if (mods & modifier::kShift) {
        if (c >= 'a' && c <= 'z') c -= 'a' - 'A';
        mods &= uint8_t(~modifier::kShift);
    }
    if (mods & modifier::kCtrl) {
        bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        if (c == 'j' || c == 'J') return TerminalKey::of('j', mods);
        if (letter || c == '@' || (c >= '[' && c <= '_'))
            c &= 0x1F;
        else if (c == control::kSpace)
            c = control::kCtrlAt;
        else if (c == control::kEnter)
            c = control::kLineFeed;
        mods &= uint8_t(~modifier::kCtrl);
    }
    return TerminalKey::of(c, mods);
}

NamedKey named_of_final(char final) {
    switch (final) {
    case 'A':
        return NamedKey::up;
    case 'B':
        return NamedKey::down;
    case 'C':
        return NamedKey::right;
    case 'D':
        return NamedKey::left;
    case 'H':
        return NamedKey::home;
    case 'F':
        return NamedKey::end;
    case 'P':
        return NamedKey::f1;
    case 'Q':
        return NamedKey::f2;
    case 'R':
        return NamedKey::f3;
    case 'S':
        return NamedKey::f4;
    default:
        return NamedKey::none;
    }
}

// The keys of "CSI n ~".
NamedKey named_of_tilde(int n) {
    switch (n) {
    case 1:
    case 7:
        return NamedKey::home;
    case 2:
        return NamedKey::insert;
    case 3:
        return NamedKey::del;
    case 4:
    case 8:
        return NamedKey::end;
    case 5:
        return NamedKey::page_up;
    case 6:
        return NamedKey::page_down;
    case 11:
        return NamedKey::f1;
    case 12:
        return NamedKey::f2;
    case 13:
        return NamedKey::f3;
    case 14:
        return NamedKey::f4;
    case 15:
        return NamedKey::f5;
    case 17:
        return NamedKey::f6;
    case 18:
        return NamedKey::f7;
    case 19:
        return NamedKey::f8;
    case 20:
        return NamedKey::f9;
    case 21:
        return NamedKey::f10;
    case 23:
        return NamedKey::f11;
    case 24:
        return NamedKey::f12;
    default:
        return NamedKey::none;
    }
}

// The keypad's keys in kitty's keyboard protocol, from KP_0 (57399) to KP_DELETE (57426).
constexpr uint32_t kKittyKeypad = 57399;
constexpr uint32_t kKittyKeypadKeys = 28;
// kitty's keys beyond Unicode's characters, such as the modifier keys, are in the private area.
constexpr uint32_t kPrivateUse = 0xE000, kPrivateUseEnd = 0xF900;

std::optional<TerminalKey> kitty_keypad_key(uint32_t code, uint8_t mods) {
    constexpr std::string_view kCharacters = "0123456789./*-+\r=,";
    constexpr NamedKey kNamed[] = {
        NamedKey::left,      NamedKey::right, NamedKey::up,  NamedKey::down,   NamedKey::page_up,
        NamedKey::page_down, NamedKey::home,  NamedKey::end, NamedKey::insert, NamedKey::del};
    size_t i = code - kKittyKeypad;
    if (i < kCharacters.size()) return plain_character(uint32_t(kCharacters[i]), mods);
    i -= kCharacters.size();
    if (i < std::size(kNamed)) return TerminalKey::of(kNamed[i], mods);
    return std::nullopt;
}

Step csi_u_key(size_t used, uint32_t code, uint8_t mods) {
    if (code >= kKittyKeypad && code < kKittyKeypad + kKittyKeypadKeys) {
        std::optional<TerminalKey> k = kitty_keypad_key(code, mods);
        return k ? key(used, *k) : skip(used);
    }
    if (code >= kPrivateUse && code < kPrivateUseEnd) return skip(used);
    return key(used, plain_character(code, mods));
}

constexpr int kMaxParameters = 4;
constexpr int kModifyOtherKeys = 27; // xterm: CSI 27 ; modifiers ; character ~

Step csi_key(size_t used, char final, const int* p, int count) {
    int first = count > 0 ? p[0] : 0;
    uint8_t mods = modifiers_of(count > 1 ? p[1] : 0);
    if (final == '~' && first == kModifyOtherKeys && count > 2)
        return key(used, plain_character(uint32_t(p[2]), modifiers_of(p[1])));
    if (final == '~' && first == kPasteStart && count == 1)
        return report(used, UserInput::of(UserInput::Kind::paste_start));
    if (final == 'u' && count > 0) return csi_u_key(used, uint32_t(first), mods);
    if (count == 0 && (final == 'I' || final == 'O'))
        return report(used, UserInput::of(final == 'I' ? UserInput::Kind::focus_in
                                                       : UserInput::Kind::focus_out));
    if (final == 'Z')
        return key(used, TerminalKey::of(control::kTab, uint8_t(mods | modifier::kShift)));
    NamedKey k = final == '~' ? named_of_tilde(first) : named_of_final(final);
    if (k == NamedKey::none) return skip(used);
    return key(used, TerminalKey::of(k, mods));
}

// xterm's SGR mouse report: ESC [ < code ; column ; row M (m for a release).
Step sgr_mouse(size_t used, bool release, const int* p) {
    UserInput in = UserInput::of(UserInput::Kind::mouse);
    in.mouse = {p[0], release, p[1], p[2]};
    return report(used, in);
}

// The mouse report of X10 and xterm's normal form: ESC [ M and three bytes of 32 + code, column
// and row; a release has the button 3.
Step x10_mouse(std::string_view s, bool final) {
    constexpr size_t kLength = 6;
    if (s.size() < kLength) return final ? skip(s.size()) : wait_for_more();
    UserInput in = UserInput::of(UserInput::Kind::mouse);
    int code = uint8_t(s[3]) - 32;
    bool release = (code & (mouse_code::kButtons | mouse_code::kMotion | mouse_code::kWheel)) ==
                   mouse_code::kNoButton;
    in.mouse = {code, release, uint8_t(s[4]) - 32, uint8_t(s[5]) - 32};
    return report(kLength, in);
}

// ESC [ ... : s starts with the ESC.
Step csi(std::string_view s, bool final) {
    if (s.size() > 2 && s[2] == '[') { // the Linux console's F1 to F5: ESC [ [ A ... E
        if (s.size() < 4)
            return final ? key(2, TerminalKey::of('[', modifier::kAlt)) : wait_for_more();
        char c = s[3];
        if (c >= 'A' && c <= 'E')
            return key(4, TerminalKey::of(NamedKey(int(NamedKey::f1) + (c - 'A'))));
        return skip(4);
    }
    if (s.size() > 2 && s[2] == 'M') return x10_mouse(s, final);
    int p[kMaxParameters] = {};
    int count = 0;
    char marker = 0;
    bool in_sub_parameter = false; // after ':' (kitty's alternate keys and event types)
    for (size_t i = 2; i < s.size(); ++i) {
        unsigned char b = uint8_t(s[i]);
        if (b >= '0' && b <= '9') {
            if (count == 0) count = 1;
            if (!in_sub_parameter && count <= kMaxParameters && p[count - 1] < 100000)
                p[count - 1] = p[count - 1] * 10 + (b - '0');
        } else if (b == ';') {
            count = (count == 0 ? 1 : count) + 1;
            in_sub_parameter = false;
        } else if (b == ':') {
            in_sub_parameter = true;
        } else if ((b >= '<' && b <= '?') || (b >= 0x20 && b <= 0x2F)) {
            if (!marker) marker = char(b);
        } else if (b >= 0x40 && b <= 0x7E) {
            int n = count < kMaxParameters ? count : kMaxParameters;
            if (marker == '<' && (b == 'M' || b == 'm') && n == 3)
                return sgr_mouse(i + 1, b == 'm', p);
            if (marker) return skip(i + 1); // a report, not a key
            return csi_key(i + 1, char(b), p, n);
        } else {
            return skip(i); // broken off: what follows is read on its own
        }
    }
    if (final) return key(2, TerminalKey::of('[', modifier::kAlt));
    return wait_for_more();
}

// ESC O x: the cursor keys in application mode, F1 to F4, the keypad in application mode.
Step ss3(std::string_view s, bool final) {
    if (s.size() < 3) return final ? key(2, TerminalKey::of('O', modifier::kAlt)) : wait_for_more();
    char c = s[2];
    NamedKey k = named_of_final(c);
    if (k != NamedKey::none) return key(3, TerminalKey::of(k));
    if (c == 'M') return key(3, TerminalKey::of(control::kEnter));
    constexpr std::string_view kKeypad = "*+,-./0123456789"; // ESC O j to ESC O y
    if (c >= 'j' && c <= 'y') return key(3, TerminalKey::of(uint32_t(kKeypad[size_t(c - 'j')])));
    if (c == 'X') return key(3, TerminalKey::of('='));
    return skip(3);
}

Step escape(std::string_view s, bool final) {
    if (s.size() == 1) return final ? key(1, TerminalKey::of(control::kEscape)) : wait_for_more();
    if (s[1] == '[') return csi(s, final);
    if (s[1] == 'O') return ss3(s, final);
    if (s[1] == kEsc) return key(1, TerminalKey::of(control::kEscape));
    Step c = character(s.substr(1));
    // ESC and the start of a character the escape time apart: the Esc key, then the character.
    if (c.more) return final ? key(1, TerminalKey::of(control::kEscape)) : c;
    if (!c.has_input) return key(1, TerminalKey::of(control::kEscape));
    c.input.key.modifiers |= modifier::kAlt;
    c.used += 1;
    return c;
}

Step decode_one(std::string_view s, bool final) {
    return s[0] == kEsc ? escape(s, final) : character(s);
}

} // namespace

void KeyDecoder::feed(const char* bytes, size_t size, long long now_ms,
                      std::vector<UserInput>& inputs) {
    pending_.append(bytes, size);
    last_byte_ms_ = now_ms;
    decode(false, inputs);
}

void KeyDecoder::expire(long long now_ms, std::vector<UserInput>& inputs) {
    if (!pending_.empty() && now_ms >= deadline()) decode(true, inputs);
}

long long KeyDecoder::deadline() const {
    // A paste waits for its end however long it takes: its text is no key to decide; nor is the
    // start of a character.
    if (pending_.empty() || in_paste_ || pending_[0] != kEsc) return -1;
    return last_byte_ms_ + escape_time_ms_;
}

void KeyDecoder::decode(bool final, std::vector<UserInput>& inputs) {
    size_t at = 0;
    while (at < pending_.size()) {
        if (in_paste_) {
            at = take_paste(at, inputs);
            if (in_paste_) break;
            continue;
        }
        Step step = decode_one(std::string_view(pending_).substr(at), final);
        if (step.more) break;
        at += step.used;
        if (!step.has_input) continue;
        UserInput& in = step.input;
        in_paste_ = in.kind == UserInput::Kind::paste_start;
        // xterm's Alt with its default settings: the character with its top bit set.
        if (eight_bit_alt_ && in.kind == UserInput::Kind::key &&
            in.key == TerminalKey::of(kNoBreakSpace))
            in.key = TerminalKey::of(control::kSpace, modifier::kAlt);
        inputs.push_back(std::move(in));
    }
    pending_.erase(0, at);
}

size_t KeyDecoder::take_paste(size_t at, std::vector<UserInput>& inputs) {
    std::string_view rest = std::string_view(pending_).substr(at);
    size_t end = rest.find(kPasteEnd);
    size_t text = end;
    if (end == std::string_view::npos) {
        // All but what may be the start of the end mark, which the next read completes.
        size_t keep = std::min(rest.size(), kPasteEnd.size() - 1);
        while (keep > 0 && rest.substr(rest.size() - keep) != kPasteEnd.substr(0, keep))
            --keep;
        text = rest.size() - keep;
    }
    if (text > 0) {
        UserInput in = UserInput::of(UserInput::Kind::paste_text);
        in.text.assign(rest.substr(0, text));
        inputs.push_back(std::move(in));
    }
    if (end == std::string_view::npos) return at + text;
    in_paste_ = false;
    inputs.push_back(UserInput::of(UserInput::Kind::paste_end));
    return at + end + kPasteEnd.size();
}

} // namespace terminal
