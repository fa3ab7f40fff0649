/*
 * Follows escape sequences in a byte stream and keeps the modes that private sequences ending in h
 * or l set and reset. The state, the number being read and the numbers before it are members, so a
 * sequence cut between two calls of feed goes on where it stopped. For ESC [ ? 1002 ; 1006 h, the
 * first number is stored at the semicolon and the second at the h, which then applies both in
 * order.
 */
#include "apps/terminal/program_modes.h"

#include <cstring>

namespace terminal {

namespace {

constexpr char kEsc = '\x1b';
constexpr int kMaxParameter = 100000;
constexpr size_t kMaxParameters = 16;

namespace mode {
constexpr int kX10Mouse = 9;
constexpr int kNormalMouse = 1000;
constexpr int kButtonMouse = 1002;
constexpr int kAnyMouse = 1003;
constexpr int kFocus = 1004;
constexpr int kUtf8Mouse = 1005;
constexpr int kSgrMouse = 1006;
constexpr int kUrxvtMouse = 1015;
constexpr int kBracketedPaste = 2004;
} // namespace mode

} // namespace

void ProgramModes::private_mode(int m, bool set) {
    using Mouse = ReportModes::Mouse;
    using Encoding = ReportModes::Encoding;
    // The tracking modes exclude one another: the last one set wins, and resetting one of them
    // ends tracking whichever was on.
    auto tracking = [&](Mouse kind) { modes_.mouse = set ? kind : Mouse::none; };
    // Resetting a form that is not the current one changes nothing.
    auto encoding = [&](Encoding kind) {
        if (set)
            modes_.encoding = kind;
        else if (modes_.encoding == kind)
            modes_.encoding = Encoding::bytes;
    };
    switch (m) {
    case mode::kX10Mouse:
        return tracking(Mouse::x10);
    case mode::kNormalMouse:
        return tracking(Mouse::normal);
    case mode::kButtonMouse:
        return tracking(Mouse::button);
    case mode::kAnyMouse:
        return tracking(Mouse::any);
    case mode::kUtf8Mouse:
        return encoding(Encoding::utf8);
    case mode::kSgrMouse:
        return encoding(Encoding::sgr);
    case mode::kUrxvtMouse:
        return encoding(Encoding::urxvt);
    case mode::kFocus:
        modes_.focus = set;
        return;
    case mode::kBracketedPaste:
        modes_.paste = set;
        return;
    default:
        return;
    }
}

void ProgramModes::end_of_private(char final) {
    if (final == 'h' || final == 'l')
        for (int m : parameters_)
            private_mode(m, final == 'h');
}

void ProgramModes::feed(const char* bytes, size_t size) {
    const char* end = bytes + size;
    for (const char* p = bytes; p < end; ++p) {
        if (state_ == State::ground) {
            // Most output is text: the next ESC is looked for at the library's speed.
            p = static_cast<const char*>(std::memchr(p, kEsc, size_t(end - p)));
            if (!p) return;
            state_ = State::escape;
            continue;
        }
        char c = *p;
        if (state_ == State::escape) {
            if (c == 'c') modes_ = {}; // full reset
            state_ = c == '[' ? State::csi : c == kEsc ? State::escape : State::ground;
            continue;
        }
        if (state_ == State::csi) {
            // A sequence without the ? is left at this byte; the rest of it passes as text.
            state_ = c == '?' ? State::private_csi : c == kEsc ? State::escape : State::ground;
            parameter_ = 0;
            parameters_.clear();
            continue;
        }
        if (c >= '0' && c <= '9') {
            // Digits stop counting from 100000 on, so the number stays at or below 999999 and
            // cannot overflow an int.
            if (parameter_ < kMaxParameter) parameter_ = parameter_ * 10 + (c - '0');
        } else if (c == ';') {
            if (parameters_.size() < kMaxParameters) parameters_.push_back(parameter_);
            parameter_ = 0;
        } else {
            // The last number has no semicolon after it, so it is stored here; an empty one counts
            // as 0, which matches no mode.
            if (parameters_.size() < kMaxParameters) parameters_.push_back(parameter_);
            end_of_private(c);
            state_ = c == kEsc ? State::escape : State::ground;
        }
    }
}

} // namespace terminal
