// The user's own terminal: raw mode while zant runs, given back exactly as it was when it ends,
// with the default colours and a visible cursor. zant draws on the terminal's normal screen, so
// that what scrolls off it goes into the terminal's own scrollback. While zant runs the terminal
// is asked for unambiguous keys, and for the mouse, focus and paste reports that the program has
// asked for; all of them are turned off again when zant leaves.
#pragma once

#include "apps/terminal/output_writer.h"
#include "apps/terminal/program_modes.h"

#include <memory>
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

    // Saves the terminal's modes and switches to raw input; from here on output is written on a
    // thread of its own, which stops waiting for room while `interrupt` is readable. False (and
    // nothing changed) when `input` is not a terminal.
    bool enter(int interrupt = -1);
    // Writes everything given and restores the modes that `enter` found; does nothing when not
    // entered. A terminal that takes nothing holds it for at most about kLeavingMs.
    void leave();
    static constexpr int kLeavingMs = 500;
    // zant is told to end: what it still writes waits for the terminal at most
    // OutputWriter::kEndingMs.
    void hurry() {
        if (writer_) writer_->end();
    }
    bool entered() const { return entered_; }

    // After the process was stopped and continued: the shell may have reset the modes.
    void reenter();

    // Asks the terminal for the reports of `modes` (mouse reports always in the SGR form),
    // turning off those asked for before and no longer wanted.
    void ask_reports(const ReportModes& modes);

    TerminalSize size() const;
    // Writes all bytes: at once when not entered, else in order on the writer's thread.
    void write(const std::string& bytes) const;
    void write(const char* bytes, size_t size) const;
    // Returns once everything written so far has reached the terminal.
    void flush() const {
        if (writer_) writer_->flush();
    }

    int input() const { return input_; }
    int output() const { return output_; }

  private:
    int input_;
    int output_;
    bool entered_ = false;
    termios saved_{};
    ReportModes asked_;
    std::unique_ptr<OutputWriter> writer_;
};

// What turns the reports of `from` into those of `to` on the user's terminal.
std::string report_mode_changes(const ReportModes& from, const ReportModes& to);

// The raw mode zant works in: no echo, no line editing, no signals from keys, no output
// processing; reads return at once with what is there.
termios raw_mode_of(const termios& cooked);

} // namespace terminal
