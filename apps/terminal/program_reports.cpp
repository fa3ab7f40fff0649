/*
 * Turns a mouse event, a focus change or a paste into the bytes the program expects under the
 * modes it has set, or into an empty string when it asked for none. A mouse report is first
 * filtered by tracking mode, then its code is adjusted, then it is written in the chosen encoding.
 * Nothing is kept between calls.
 */
#include "apps/terminal/program_reports.h"

#include "apps/terminal/screen_charset.h"

namespace terminal {

namespace {

using Mouse = ReportModes::Mouse;
using Encoding = ReportModes::Encoding;

constexpr int kOffset = 32;       // the byte forms add 32 to the code and the position
constexpr int kLargestByte = 255; // ... and carry at most 255
// 2015 + 32 = 2047, the largest value UTF-8 holds in two bytes.
constexpr int kLargestUtf8 = 2047 - kOffset;

bool wanted(const MouseReport& r, Mouse mode) {
    bool motion = (r.code & mouse_code::kMotion) != 0;
    bool button_held = (r.code & mouse_code::kButtons) != mouse_code::kNoButton;
    switch (mode) {
    case Mouse::none:
        return false;
    case Mouse::x10:
        return !r.release && !motion;
    case Mouse::normal:
        return !motion;
    case Mouse::button:
        // Motion passes only as a drag here: a button field equal to kNoButton means that nothing
        // is held.
        return !motion || button_held;
    case Mouse::any:
        return true;
    }
    return false;
}

std::string sgr(const MouseReport& r, int code) {
    return "\x1b[<" + std::to_string(code) + ";" + std::to_string(r.column) + ";" +
           std::to_string(r.row) + (r.release ? "m" : "M");
}

} // namespace

std::string mouse_for_program(const MouseReport& r, const ReportModes& modes) {
    if (!wanted(r, modes.mouse)) return {};
    int code = r.code;
    // X10 reports carry no modifiers.
    if (modes.mouse == Mouse::x10) code &= ~mouse_code::kModifiers;
    // Returned before a release is folded into the code below: the final "m" marks it, so the
    // program still learns which button went up.
    if (modes.encoding == Encoding::sgr) return sgr(r, code);
    // The other forms tell a release only as the button 3.
    if (r.release) code = (code & ~mouse_code::kButtons) | mouse_code::kNoButton;
    if (modes.encoding == Encoding::urxvt)
        return "\x1b[" + std::to_string(code + kOffset) + ";" + std::to_string(r.column) + ";" +
               std::to_string(r.row) + "M";
    std::string out = "\x1b[M";
    out += char(code + kOffset);
    if (modes.encoding == Encoding::utf8) {
        if (r.column > kLargestUtf8 || r.row > kLargestUtf8) return {};
        append_utf8(out, uint32_t(r.column + kOffset));
        append_utf8(out, uint32_t(r.row + kOffset));
        return out;
    }
    // Column 223 gives byte 255 and is sent; column 224 drops the whole report, since a wrapped
    // byte would name another place.
    if (r.column + kOffset > kLargestByte || r.row + kOffset > kLargestByte) return {};
    out += char(r.column + kOffset);
    out += char(r.row + kOffset);
    return out;
}

std::string focus_for_program(bool focus_in, const ReportModes& modes) {
    if (!modes.focus) return {};
    return focus_in ? "\x1b[I" : "\x1b[O";
}

std::string paste_start_for_program(const ReportModes& modes) {
    return modes.paste ? "\x1b[200~" : "";
}

std::string paste_end_for_program(const ReportModes& modes) {
    return modes.paste ? "\x1b[201~" : "";
}

} // namespace terminal
