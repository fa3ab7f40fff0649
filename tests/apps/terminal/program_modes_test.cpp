/*
 * Checks that a program's output is followed for the modes that decide how mouse, focus and paste
 * reports are sent to it. `feed` takes the output in pieces of any size and `modes` gives the
 * state reached so far.
 */
#include "apps/terminal/program_modes.h"

#include <gtest/gtest.h>

#include <string>

namespace terminal {
namespace {

using Mouse = ReportModes::Mouse;
using Encoding = ReportModes::Encoding;

ReportModes after(const std::string& output) {
    ProgramModes m;
    m.feed(output.data(), output.size());
    return m.modes();
}

// An expected `{}` is the starting state: no mouse tracking, byte encoding, no focus or paste
// reports. Turning off an encoding that is not the current one changes nothing, so 1015 stays
// after "\x1b[?1006l".
TEST(ProgramModes, TheModesThatDecideTheReportsAreReadFromTheOutput) {
    const struct {
        std::string output;
        ReportModes modes;
    } cases[] = {
        {"plain text\r\n", {}},
        {"\x1b[?9h", {Mouse::x10, Encoding::bytes, false, false}},
        {"\x1b[?1000h", {Mouse::normal, Encoding::bytes, false, false}},
        {"\x1b[?1002h\x1b[?1006h", {Mouse::button, Encoding::sgr, false, false}},
        {"\x1b[?1003;1006h", {Mouse::any, Encoding::sgr, false, false}}, // two in one
        {"\x1b[?1000h\x1b[?1003h", {Mouse::any, Encoding::bytes, false, false}},
        {"\x1b[?1003h\x1b[?1000l", {}}, // turning one off ends tracking, as in xterm
        {"\x1b[?1005h", {Mouse::none, Encoding::utf8, false, false}},
        {"\x1b[?1015h\x1b[?1006l", {Mouse::none, Encoding::urxvt, false, false}},
        {"\x1b[?1006h\x1b[?1006l", {}},
        {"\x1b[?1004h", {Mouse::none, Encoding::bytes, true, false}},
        {"\x1b[?2004h", {Mouse::none, Encoding::bytes, false, true}},
        {"\x1b[?2004h\x1b[?2004l", {}},
        {"\x1b[?1000;1004;2004h\x1b"
         "c",
         {}},                                  // a full reset
        {"\x1b[?1049h\x1b[?25l\x1b[?12h", {}}, // modes of the screen only
        {"\x1b[2004h\x1b[>2004h", {}},         // not private modes
        {"\x1b[?20\x1b[?2004h", {Mouse::none, Encoding::bytes, false, true}}, // broken off
    };
    for (const auto& c : cases)
        EXPECT_EQ(after(c.output), c.modes) << c.output.substr(1);
}

// The cut runs through each position, 0 and the full length included, so empty pieces and breaks
// inside an escape sequence are covered. A new object per cut keeps an earlier result from hiding
// a lost mode.
TEST(ProgramModes, ASequenceSplitAcrossPiecesCounts) {
    std::string output = "text\x1b[?1002;1006htext\x1b[?2004h";
    for (size_t cut = 0; cut <= output.size(); ++cut) {
        ProgramModes m;
        m.feed(output.data(), cut);
        m.feed(output.data() + cut, output.size() - cut);
        EXPECT_EQ(m.modes(), (ReportModes{Mouse::button, Encoding::sgr, false, true})) << cut;
    }
}

} // namespace
} // namespace terminal
