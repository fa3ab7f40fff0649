#include "apps/terminal/user_terminal.h"

#include "apps/terminal/clock_ms.h"
#include "apps/terminal/fatal_signals.h"
#include "apps/terminal/terminal_sequences.h"

#include <sys/ioctl.h>
#include <unistd.h>

namespace terminal {

namespace {

// X10's presses come from the normal mode, which more terminals offer; the releases are left out
// on their way to the program.
int mouse_mode_number(ReportModes::Mouse m) {
    switch (m) {
    case ReportModes::Mouse::x10:
    case ReportModes::Mouse::normal:
        return 1000;
    case ReportModes::Mouse::button:
        return 1002;
    case ReportModes::Mouse::any:
        return 1003;
    case ReportModes::Mouse::none:
        break;
    }
    return 0;
}

constexpr int kSgrMouse = 1006;
constexpr int kFocus = 1004;
constexpr int kBracketedPaste = 2004;

std::string private_mode(int mode, bool set) {
    return "\x1b[?" + std::to_string(mode) + (set ? "h" : "l");
}

// How long the terminal may take for what the writer has written, looked at this often.
constexpr long long kDrainMs = 200;
constexpr useconds_t kDrainLookUs = 5000;

constexpr char kCancel = '\x18';

// What gives the terminal back after a fatal signal: CAN ends a sequence that zant was cut off
// in; then every report zant may have asked for off, the key protocols ended, the default style
// and the cursor.
std::string given_back_on_failure() {
    std::string out(1, kCancel);
    ReportModes on;
    on.focus = on.paste = true;
    for (auto mouse :
         {ReportModes::Mouse::normal, ReportModes::Mouse::button, ReportModes::Mouse::any}) {
        on.mouse = mouse;
        out += report_mode_changes(on, {});
        on.focus = on.paste = false;
    }
    return out + seq::kEndKeyReports + seq::kRestoreDefaults;
}

} // namespace

// Sends only differences: from button to any it gives ESC[?1002l, then ESC[?1003h. The SGR form is
// switched only when mouse reports start from none or end in none, so it stays on across a change
// of mode.
std::string report_mode_changes(const ReportModes& from, const ReportModes& to) {
    std::string out;
    if (from.mouse != to.mouse) {
        if (from.mouse != ReportModes::Mouse::none) {
            out += private_mode(mouse_mode_number(from.mouse), false);
            if (to.mouse == ReportModes::Mouse::none) out += private_mode(kSgrMouse, false);
        }
        if (to.mouse != ReportModes::Mouse::none) {
            out += private_mode(mouse_mode_number(to.mouse), true);
            if (from.mouse == ReportModes::Mouse::none) out += private_mode(kSgrMouse, true);
        }
    }
    if (from.focus != to.focus) out += private_mode(kFocus, to.focus);
    if (from.paste != to.paste) out += private_mode(kBracketedPaste, to.paste);
    return out;
}

termios raw_mode_of(const termios& cooked) {
    termios raw = cooked;
    cfmakeraw(&raw);
    // A read waits for one byte, then returns what is there without a timer.
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    return raw;
}

bool UserTerminal::enter(int interrupt) {
    if (entered_) return true;
    if (tcgetattr(input_, &saved_) != 0) return false;
    termios raw = raw_mode_of(saved_);
    if (tcsetattr(input_, TCSAFLUSH, &raw) != 0) return false;
    entered_ = true;
    give_back_on_failure(input_, output_, saved_, given_back_on_failure());
    writer_ = std::make_unique<OutputWriter>(output_, interrupt);
    write(seq::kAskKeyReports);
    return true;
}

void UserTerminal::leave() {
    if (!entered_) return;
    ask_reports({});
    write(seq::kEndKeyReports);
    write(seq::kRestoreDefaults);
    writer_->end(kLeavingMs);
    writer_.reset();
    // The modes as they were once the terminal has taken the last output, or when it takes
    // nothing, soon all the same.
    long long end = clock_ms() + kDrainMs;
    int queued = 0;
    while (ioctl(output_, TIOCOUTQ, &queued) == 0 && queued > 0 && clock_ms() < end)
        usleep(kDrainLookUs);
    tcsetattr(input_, TCSANOW, &saved_);
    stop_giving_back();
    entered_ = false;
}

void UserTerminal::reenter() {
    if (!entered_) return;
    termios raw = raw_mode_of(saved_);
    tcsetattr(input_, TCSANOW, &raw);
    write(seq::kRenewKeyReports);
    // Compared with no modes at all rather than with asked_, so every report asked for is sent
    // again.
    write(report_mode_changes({}, asked_));
}

void UserTerminal::ask_reports(const ReportModes& modes) {
    if (!entered_) return;
    write(report_mode_changes(asked_, modes));
    asked_ = modes;
}

TerminalSize UserTerminal::size() const {
    winsize w{};
    // On failure the size is 0 by 0, which callers must expect.
    if (ioctl(output_, TIOCGWINSZ, &w) != 0) return {};
    return {w.ws_col, w.ws_row};
}

void UserTerminal::write(const std::string& bytes) const {
    write(bytes.data(), bytes.size());
}

void UserTerminal::write(const char* bytes, size_t size) const {
    if (writer_)
        writer_->write(bytes, size);
    else
        write_all(output_, bytes, size);
}

} // namespace terminal
