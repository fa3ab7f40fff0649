// The user's mouse reports, focus changes and pastes as the program asked for them, in the modes
// it has set (ProgramModes): what it did not ask for, it does not get.
#pragma once

#include "apps/terminal/program_modes.h"
#include "apps/terminal/user_input.h"

#include <string>

namespace terminal {

// The report for the program (its own columns and rows, which are the user's terminal's), or
// nothing when its mode takes no such report or its form cannot carry the position.
std::string mouse_for_program(const MouseReport& report, const ReportModes& modes);

// CSI I or CSI O when the program asked for focus events; else nothing.
std::string focus_for_program(bool focus_in, const ReportModes& modes);

// What goes before and after pasted text: the brackets when the program asked for them.
std::string paste_start_for_program(const ReportModes& modes);
std::string paste_end_for_program(const ReportModes& modes);

} // namespace terminal
