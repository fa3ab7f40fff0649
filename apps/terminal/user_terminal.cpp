#include "apps/terminal/user_terminal.h"

#include "apps/terminal/terminal_sequences.h"

#include <sys/ioctl.h>
#include <unistd.h>

namespace terminal {

termios raw_mode_of(const termios& cooked) {
    termios raw = cooked;
    cfmakeraw(&raw);
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    return raw;
}

bool UserTerminal::enter() {
    if (entered_) return true;
    if (tcgetattr(input_, &saved_) != 0) return false;
    termios raw = raw_mode_of(saved_);
    if (tcsetattr(input_, TCSAFLUSH, &raw) != 0) return false;
    entered_ = true;
    writer_ = std::make_unique<OutputWriter>(output_);
    return true;
}

void UserTerminal::leave() {
    if (!entered_) return;
    write(seq::kRestoreDefaults);
    writer_.reset();
    tcsetattr(input_, TCSADRAIN, &saved_);
    entered_ = false;
}

void UserTerminal::reenter() {
    if (!entered_) return;
    termios raw = raw_mode_of(saved_);
    tcsetattr(input_, TCSANOW, &raw);
}

TerminalSize UserTerminal::size() const {
    winsize w{};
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
