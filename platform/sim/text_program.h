// A foreground program for the simulated PC: it writes a text into video memory from row 0, puts
// the cursor, and then reads keys in one of the ways DOS programs read them (the keyboard service,
// INT 16h; DOS; the BIOS keyboard buffer itself), keeping every key word it receives, until it
// receives its quit key (if it has one). Everything that a resident program intercepts thus really
// passes through the vector chains.
#pragma once

#include "platform/program.h"

#include <optional>
#include <string>
#include <vector>

namespace platform::sim {

class TextProgram final : public Program {
  public:
    // A DOS read gives the character alone (the key word's low byte); a line read (0Ah, 3Fh)
    // gives the characters of the line, its CR (and LF) included.
    enum class Reading {
        bios_read,               // INT 16h function 00h
        bios_peek_read,          // INT 16h 01h until a key waits, then 00h
        bios_read_extended,      // INT 16h function 10h
        bios_peek_read_extended, // INT 16h 11h until a key waits, then 10h
        dos_read_echo,           // INT 21h function 01h
        dos_poll,                // INT 21h 06h with DL = FFh until a key comes, HLT between
        dos_read_raw,            // INT 21h 07h
        dos_read,                // INT 21h 08h (waits through INT 28h)
        dos_read_line,           // INT 21h 0Ah, 80 characters
        dos_read_handle,         // INT 21h 3Fh from handle 0, 128 bytes
        bios_buffer,             // the ring at 0040:001Eh through its head and tail, HLT between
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
    // The peek reads: each key a peek showed that the read after it did not return, with that key.
    struct Mismatch {
        uint16_t peeked, read;
    };
    const std::vector<Mismatch>& peek_mismatches() const { return mismatches_; }

  private:
    void show_text(Pc& pc);
    bool read_next(Pc& pc); // one key, or for a line read one line; false once the quit key came
    uint16_t bios_read(Pc& pc, uint8_t function);
    uint16_t bios_peek_read(Pc& pc, uint8_t peek, uint8_t read);
    uint16_t dos_read(Pc& pc, uint8_t function);
    uint16_t dos_poll(Pc& pc);
    bool dos_read_line(Pc& pc);
    bool dos_read_handle(Pc& pc);
    uint16_t buffer_read(Pc& pc);
    bool keep(uint16_t key); // false: the quit key came

    Options options_;
    std::vector<uint16_t> keys_;
    std::vector<Mismatch> mismatches_;
    uint8_t line_[2 + 128]; // 0Ah's buffer; 3Fh's bytes
};

} // namespace platform::sim
