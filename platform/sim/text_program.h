// A foreground program for the simulated PC: it writes a text into video memory from row 0, puts
// the cursor, and then reads keys through the keyboard service (INT 16h) or DOS, keeping every key
// word it receives, until it receives its quit key (if it has one). Everything that a resident
// program intercepts thus really passes through the vector chains.
#pragma once

#include "platform/program.h"

#include <optional>
#include <string>
#include <vector>

namespace platform::sim {

class TextProgram final : public Program {
  public:
    enum class Reading {
        bios_read,          // INT 16h function 00h
        bios_read_extended, // INT 16h function 10h
        dos_read,           // INT 21h function 08h (waits through INT 28h)
    };
    struct Options {
        std::vector<std::string> lines; // CP866, one a row from row 0
        uint8_t attribute = 0x07;
        uint8_t cursor_row = 0, cursor_column = 0;
        bool hide_cursor = false;
        Reading reading = Reading::bios_read;
        std::optional<uint16_t> quit_key; // a key word; the program ends (code 0) when it comes
    };

    explicit TextProgram(Options options) : options_(std::move(options)) {}
    void main(Pc& pc) override;

    const std::vector<uint16_t>& keys() const { return keys_; } // key words received, in order
    std::string characters() const; // their character bytes (low bytes), zeros left out

  private:
    void show_text(Pc& pc);
    uint16_t read_key(Pc& pc);

    Options options_;
    std::vector<uint16_t> keys_;
};

} // namespace platform::sim
