// The user's keys from the bytes the terminal sends: UTF-8 characters, the xterm sequences of the
// cursor and function keys (with their modifier parameters), and Alt as an ESC in front of a key.
// An ESC that nothing follows within the escape time is the Esc key itself, so the escape time is
// short (a terminal sends a whole sequence in one write).
#pragma once

#include "apps/terminal/terminal_key.h"

#include <string>
#include <vector>

namespace terminal {

constexpr int kEscapeTimeMs = 20;

class KeyDecoder {
  public:
    explicit KeyDecoder(int escape_time_ms = kEscapeTimeMs) : escape_time_ms_(escape_time_ms) {}

    // Bytes read at `now_ms`; the keys they complete are appended to `keys`.
    void feed(const char* bytes, size_t size, long long now_ms, std::vector<TerminalKey>& keys);
    // At or after `deadline()`: what is still pending is decided (a lone ESC becomes Esc).
    void expire(long long now_ms, std::vector<TerminalKey>& keys);
    // When the pending bytes must be decided; -1 when nothing is pending.
    long long deadline() const;

  private:
    // Decodes from the start of `pending_`; `final` when no more bytes will come for it.
    void decode(bool final, std::vector<TerminalKey>& keys);

    int escape_time_ms_;
    std::string pending_;
    long long last_byte_ms_ = 0;
};

} // namespace terminal
