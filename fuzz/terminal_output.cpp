// What a program writes and what the user types under zant, on the path zant takes them: the
// program's output (a grammar of sequences, strings and characters mixed with random bytes and
// runs of plain lines, so that the plain-line path and the emulator take turns) through its modes
// and zant's filter into libvterm, resizes from 1x1 to 300x100, the user's keys decoded and encoded
// by the emulator, and the screen copied into the PC's video memory and drawn. Whatever comes, the
// cursor stays on the screen and the changes reported lie within it.
#include "apps/terminal/cell_convert.h"
#include "apps/terminal/child_screen.h"
#include "apps/terminal/key_decoder.h"
#include "apps/terminal/program_keys.h"
#include "apps/terminal/program_modes.h"
#include "apps/terminal/screen_mirror.h"
#include "apps/terminal/screen_renderer.h"
#include "fuzz/targets.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace fuzz {

namespace {

using namespace terminal;

// The input read as a stream of choices; past its end every choice is 0.
class Choices {
  public:
    Choices(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    bool more() const { return at_ < size_; }
    uint8_t next() { return at_ < size_ ? data_[at_++] : 0; }
    size_t below(size_t n) { return n == 0 ? 0 : next() % n; }
    template <size_t N> std::string_view pick(const std::array<std::string_view, N>& from) {
        return from[below(N)];
    }
    std::string_view bytes(size_t most) {
        size_t n = std::min(below(most + 1), size_ - at_);
        std::string_view s(reinterpret_cast<const char*>(data_ + at_), n);
        at_ += n;
        return s;
    }

  private:
    const uint8_t* data_;
    size_t size_;
    size_t at_ = 0;
};

constexpr std::array<std::string_view, 16> kCharacters{
    "a",    "\xd0\xb4", "\xe4\xb8\xad", "\xcc\x81",    "\xc2\x9d", "\xf0\x9f\x98\x80",
    "\r",   "\n",       "\b",           "\t",          "\x0e",     "\x0f",
    "\xff", " ",        "\x7f",         "\xe2\x80\x8b"};
constexpr std::array<std::string_view, 6> kLeaders{"", "?", ">", "=", "<", "?"};
constexpr std::array<std::string_view, 6> kIntermediates{"", "", "", " ", "!", "$"};
constexpr std::array<std::string_view, 8> kNumbers{"",  "0",  "1",    "3",
                                                   "7", "69", "1049", "99999999999"};
constexpr std::string_view kFinals = "@ABCDEFGHIJKLMPSTXZ`abcdefghlmnpqrstuxz{|}~";
constexpr std::array<std::string_view, 12> kEscapes{"7",  "8",  "c",  "(0", "(B", ")0",
                                                    "#8", "#6", "#3", "n",  "D",  "M"};
constexpr std::array<std::string_view, 5> kStringKinds{"]", "P", "_", "^", "X"};
constexpr std::array<std::string_view, 5> kStringEnds{"\a", "\x1b\\", "", "\x18", "\x1b["};

std::string control_sequence(Choices& in) {
    std::string s = "\x1b[";
    s += in.pick(kLeaders);
    for (size_t n = in.below(24); n > 0; --n) {
        s += in.pick(kNumbers);
        if (n > 1) s += in.below(4) == 0 ? ':' : ';';
    }
    s += in.pick(kIntermediates);
    s += kFinals[in.below(kFinals.size())];
    return s;
}

std::string control_string(Choices& in) {
    std::string s = "\x1b";
    s += in.pick(kStringKinds);
    s += in.below(2) ? "2;" : "$q";
    s += in.bytes(32);
    s += in.pick(kStringEnds);
    return s;
}

std::string plain_lines(Choices& in) {
    std::string s;
    for (size_t n = in.below(64); n > 0; --n) {
        s.append(in.below(100), in.below(2) ? 'x' : ' ');
        if (in.below(2)) s += "\xd0\xb4";
        s += "\r\n";
    }
    return s;
}

// zant's session in little: the program's screen, its modes, the PC's video memory, the picture.
struct Session {
    ChildScreen screen{24, 80};
    ProgramModes modes;
    KeyDecoder decoder{kEscapeTimeMs, true};
    ScreenMirror mirror{screen};
    ScreenRenderer renderer;
    std::array<uint8_t, kVideoBytes> video{};
    long long now = 0;

    Session() {
        screen.on_scrolled_off([this](const VTermScreenCell* cells, int columns) {
            renderer.scrolled_off(cells, columns);
        });
        renderer.take_over(screen.rows(), screen.columns());
    }

    void output(std::string_view bytes) {
        modes.feed(bytes.data(), bytes.size());
        screen.feed(bytes.data(), bytes.size());
        screen.take_input();
        check_screen();
    }

    void resize(int rows, int columns) {
        screen.resize(rows, columns);
        renderer.invalidate();
        check_screen();
    }

    void keys(std::string_view bytes) {
        std::vector<UserInput> inputs;
        now += kEscapeTimeMs;
        decoder.feed(bytes.data(), bytes.size(), now, inputs);
        decoder.expire(now + kEscapeTimeMs, inputs);
        for (const UserInput& input : inputs) {
            if (input.kind != UserInput::Kind::key) continue;
            EmulatorKey key = emulator_key_of(input.key);
            if (key.named)
                screen.send_key(key.key, key.modifiers);
            else
                screen.send_char(key.character, key.modifiers);
        }
        screen.take_input();
    }

    // As zant draws: only on a screen of the size it works in.
    void draw() {
        if (screen.rows() < kMinimumRows || screen.columns() < kMinimumColumns) return;
        CursorState c = screen.cursor();
        PcWindow window =
            place_pc_window(screen.rows(), screen.columns(), pc_rows_for(screen.rows()), c.row,
                            c.column, c.column, c.column);
        if (mirror.needs_place(window))
            mirror.place(window, video);
        else
            mirror.copy(video);
        mirror.look(video, c);
        renderer.draw(mirror);
        mirror.drawn();
    }

    void check_screen() {
        CursorState c = screen.cursor();
        check(c.row >= 0 && c.row < screen.rows() && c.column >= 0 && c.column < screen.columns(),
              "the cursor stays on the screen");
        ScreenChanges::Rows copy = mirror.changes().uncopied_rows();
        ScreenChanges::Rows draw = mirror.changes().undrawn_rows();
        check((copy.empty() || (copy.top >= 0 && copy.bottom <= screen.rows())) &&
                  (draw.empty() || (draw.top >= 0 && draw.bottom <= screen.rows())),
              "the rows changed lie within the screen");
    }
};

// At most this many steps, so that an input's time is bounded.
constexpr int kMostSteps = 400;

} // namespace

void terminal_output(const uint8_t* data, size_t size) {
    Choices in(data, size);
    Session session;
    for (int step = 0; step < kMostSteps && in.more(); ++step) {
        switch (in.below(10)) {
        case 0:
            session.output(in.bytes(64));
            break;
        case 1:
            session.output(control_sequence(in));
            break;
        case 2:
            session.output(control_string(in));
            break;
        case 3: {
            std::string text;
            for (size_t n = 1 + in.below(16); n > 0; --n)
                text += in.pick(kCharacters);
            session.output(text);
            break;
        }
        case 4:
            session.output(plain_lines(in));
            break;
        case 5: {
            int rows = 1 + int(in.below(100));
            session.resize(rows, 1 + int(in.next() % 150 + in.next() % 150));
            break;
        }
        case 6:
            session.keys(in.bytes(16));
            break;
        case 7:
            session.draw();
            break;
        default:
            session.output("\x1b" + std::string(in.pick(kEscapes)));
            break;
        }
    }
    session.draw();
}

} // namespace fuzz

ZANT_FUZZ_TARGET(fuzz::terminal_output)
