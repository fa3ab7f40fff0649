/*
 * Feeds fixed mouse events, focus changes and paste brackets to the functions that turn them into
 * the bytes a program receives, and compares the result byte for byte. The mouse mode decides
 * whether an event is sent at all, and the encoding decides its form. An empty string is the
 * expected answer both for an event the mode leaves out and for one the encoding cannot carry.
 */
#include "apps/terminal/program_reports.h"

#include <gtest/gtest.h>

namespace terminal {
namespace {

using Mouse = ReportModes::Mouse;
using Encoding = ReportModes::Encoding;

// The fields are button code, release flag, column and row, the last two counted from 1. Modifiers
// and motion are added to the code: 16 is Ctrl with the left button, 32 is motion with it.
constexpr MouseReport kPress{0, false, 3, 4};
constexpr MouseReport kRelease{0, true, 3, 4};
constexpr MouseReport kCtrlPress{16, false, 3, 4};
constexpr MouseReport kDrag{32, false, 5, 6};  // motion with the left button held
constexpr MouseReport kMove{35, false, 5, 6};  // motion without a button
constexpr MouseReport kWheel{65, false, 7, 8}; // wheel down
constexpr MouseReport kFar{0, false, 300, 40}; // beyond what a byte carries

// Focus and paste reports stay off, so the mouse cases depend on nothing but the mode and the
// encoding.
ReportModes modes(Mouse m, Encoding e) {
    return {m, e, false, false};
}

// The byte form adds 32 to each number: column 3 becomes 35, '#', and the wheel's 65 becomes 97,
// 'a'. A release there has code 3 whatever the button, hence "##$", while SGR keeps the button and
// ends in 'm'. Column 300 gives 332, too much for a byte, so nothing is sent; as UTF-8 it is C5
// 8C.
TEST(ProgramReports, MouseReportsInTheModeAndFormTheProgramAskedFor) {
    const struct {
        MouseReport report;
        ReportModes modes;
        std::string sent;
    } cases[] = {
        {kPress, modes(Mouse::none, Encoding::sgr), ""},
        {kPress, modes(Mouse::x10, Encoding::bytes), "\x1b[M #$"},
        {kRelease, modes(Mouse::x10, Encoding::bytes), ""},
        {kCtrlPress, modes(Mouse::x10, Encoding::bytes), "\x1b[M #$"}, // X10: no modifiers
        {kRelease, modes(Mouse::normal, Encoding::bytes), "\x1b[M##$"},
        {kCtrlPress, modes(Mouse::normal, Encoding::bytes), "\x1b[M0#$"},
        {kDrag, modes(Mouse::normal, Encoding::sgr), ""},
        {kDrag, modes(Mouse::button, Encoding::sgr), "\x1b[<32;5;6M"},
        {kMove, modes(Mouse::button, Encoding::sgr), ""},
        {kMove, modes(Mouse::any, Encoding::sgr), "\x1b[<35;5;6M"},
        {kRelease, modes(Mouse::normal, Encoding::sgr), "\x1b[<0;3;4m"},
        {kWheel, modes(Mouse::normal, Encoding::bytes), "\x1b[Ma'("},
        {kPress, modes(Mouse::normal, Encoding::urxvt), "\x1b[32;3;4M"},
        {kFar, modes(Mouse::normal, Encoding::sgr), "\x1b[<0;300;40M"},
        {kFar, modes(Mouse::normal, Encoding::bytes), ""},
        {kFar, modes(Mouse::normal, Encoding::utf8),
         "\x1b[M \xC5\x8C"
         "H"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(mouse_for_program(c.report, c.modes), c.sent)
            << int(c.modes.mouse) << " " << int(c.modes.encoding) << " " << c.report.code;
}

TEST(ProgramReports, FocusAndPasteBracketsOnlyWhenAskedFor) {
    ReportModes none;
    ReportModes both{Mouse::none, Encoding::bytes, true, true};
    EXPECT_EQ(focus_for_program(true, none), "");
    EXPECT_EQ(focus_for_program(true, both), "\x1b[I");
    EXPECT_EQ(focus_for_program(false, both), "\x1b[O");
    EXPECT_EQ(paste_start_for_program(none) + paste_end_for_program(none), "");
    EXPECT_EQ(paste_start_for_program(both), "\x1b[200~");
    EXPECT_EQ(paste_end_for_program(both), "\x1b[201~");
}

} // namespace
} // namespace terminal
