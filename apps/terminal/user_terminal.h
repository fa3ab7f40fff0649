// The user's own terminal: raw mode and the alternate screen while zant runs, and both given back
// exactly as they were when it ends. While zant runs the terminal is asked for unambiguous keys,
// and for the mouse, focus and paste reports that the program has asked for; all of them are
// turned off again when zant leaves.
#pragma once

#include "apps/terminal/program_modes.h"

#include <string>
#include <termios.h>

namespace terminal {

struct TerminalSize {
    int columns = 0;
    int rows = 0;
};

class UserTerminal {
  public:
    // `input` is where keys come from, `output` where the picture goes; both the same terminal.
    UserTerminal(int input, int output) : input_(input), output_(output) {}
    UserTerminal(const UserTerminal&) = delete;
    UserTerminal& operator=(const UserTerminal&) = delete;
    ~UserTerminal() { leave(); }

    // Saves the terminal's modes, switches to raw input and to the alternate screen. False (and
    // nothing changed) when `input` is not a terminal.
    bool enter();
    // Restores the modes and the screen that `enter` found; does nothing when not entered.
    void leave();
    bool entered() const { return entered_; }

    // After the process was stopped and continued: the shell may have reset the modes.
    void reenter();

    // Asks the terminal for the reports of `modes` (mouse reports always in the SGR form),
    // turning off those asked for before and no longer wanted.
    void ask_reports(const ReportModes& modes);

    TerminalSize size() const;
    // Writes all bytes, retrying short writes.
    void write(const std::string& bytes) const;
    void write(const char* bytes, size_t size) const;

    int input() const { return input_; }
    int output() const { return output_; }

  private:
    int input_;
    int output_;
    bool entered_ = false;
    termios saved_{};
    ReportModes asked_;
};

// What turns the reports of `from` into those of `to` on the user's terminal.
std::string report_mode_changes(const ReportModes& from, const ReportModes& to);

// The raw mode zant works in: no echo, no line editing, no signals from keys, no output
// processing; reads return at once with what is there.
termios raw_mode_of(const termios& cooked);

} // namespace terminal
