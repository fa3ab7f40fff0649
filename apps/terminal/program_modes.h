// The modes the program has set on its terminal that decide what the user's terminal reports for
// it: mouse tracking and the form of its reports, focus events and bracketed paste. They are read
// from the program's output on its way to the emulator (DECSET and DECRST, and a full reset), so
// that zant can ask the user's terminal for the same and hand the reports on as the program asked.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace terminal {

struct ReportModes {
    // DECSET 9 (X10: presses only), 1000 (presses and releases), 1002 (and motion with a button
    // held) and 1003 (and any motion).
    enum class Mouse : uint8_t { none, x10, normal, button, any };
    // The form of mouse reports: xterm's bytes (the default), 1005 (UTF-8), 1006 (SGR), 1015
    // (urxvt).
    enum class Encoding : uint8_t { bytes, utf8, sgr, urxvt };
    Mouse mouse = Mouse::none;
    Encoding encoding = Encoding::bytes;
    bool focus = false; // 1004
    bool paste = false; // 2004
    friend bool operator==(const ReportModes&, const ReportModes&) = default;
};

class ProgramModes {
  public:
    // A piece of the program's output; a sequence may be split across pieces.
    void feed(const char* bytes, size_t size);
    const ReportModes& modes() const { return modes_; }

  private:
    enum class State : uint8_t { ground, escape, csi, private_csi };
    void private_mode(int mode, bool set);
    void end_of_private(char final);

    State state_ = State::ground;
    ReportModes modes_;
    int parameter_ = 0;
    std::basic_string<int> parameters_;
};

} // namespace terminal
