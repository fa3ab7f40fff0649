// The user's keys from the bytes the terminal sends: UTF-8 characters, the xterm sequences of the
// cursor and function keys (with their modifier parameters), xterm's modifyOtherKeys and kitty's
// keyboard protocol (CSI u), Alt as an ESC in front of a key, and U+00A0 as Alt-Space (xterm's
// 8-bit Alt) unless told otherwise. An ESC that nothing follows within the escape time is the Esc
// key itself, so the escape time is short (a terminal sends a whole sequence in one write). The
// terminal's reports come out too: mouse reports (SGR and X10 forms), focus changes, and
// bracketed pastes as their start, their text and their end.
#pragma once

#include "apps/terminal/user_input.h"

#include <string>
#include <vector>

namespace terminal {

constexpr int kEscapeTimeMs = 20;

class KeyDecoder {
  public:
    explicit KeyDecoder(int escape_time_ms = kEscapeTimeMs, bool eight_bit_alt = true)
        : escape_time_ms_(escape_time_ms), eight_bit_alt_(eight_bit_alt) {}

    // Bytes read at `now_ms`; the keys and reports they complete are appended to `inputs`.
    void feed(const char* bytes, size_t size, long long now_ms, std::vector<UserInput>& inputs);
    // At or after `deadline()`: what is still pending is decided (a lone ESC becomes Esc).
    void expire(long long now_ms, std::vector<UserInput>& inputs);
    // When the pending bytes must be decided; -1 when nothing is pending (or a paste is open).
    long long deadline() const;

  private:
    // Decodes from the start of `pending_`; `final` when no more bytes will come for it.
    void decode(bool final, std::vector<UserInput>& inputs);
    // Within a paste, from `at`: its text up to the end mark; the position after what was taken.
    size_t take_paste(size_t at, std::vector<UserInput>& inputs);

    int escape_time_ms_;
    bool eight_bit_alt_;
    bool in_paste_ = false;
    std::string pending_;
    long long last_byte_ms_ = 0;
};

} // namespace terminal
