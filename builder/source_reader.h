// Reads VocMake's source text: entries of a headword line and a translation line, CP866, lines
// ended by CR LF, blank lines skipped, the text ended by the end of the file or a Ctrl-Z.
#pragma once

#include "dictionary/file.h"
#include "dictionary/format.h"

#include <stdint.h>

namespace builder {

constexpr uint8_t kCtrlZ = 0x1A;
constexpr uint8_t kCr = 0x0D;
constexpr uint8_t kLf = 0x0A;

class SourceReader {
  public:
    explicit SourceReader(dictionary::File& file) : file_(file) {}

    // The next headword (1 to 40 characters, trimmed), or false when the text holds no further
    // headword. A headword on the text's last line is dropped.
    bool read_headword(dictionary::Headword& word);

    // The next translation (1 to 512 bytes, trimmed) into `bytes`, or false when none is left.
    bool read_translation(uint8_t* bytes, uint16_t& length);

    // Where in the file the bytes of the headword and of the translation last read begin: each
    // stands there in one piece, as read.
    uint64_t headword_offset() const { return headword_offset_; }
    uint64_t translation_offset() const { return translation_offset_; }

  private:
    static constexpr int kEnd = -1; // the end of the file, or a read error

    int peek();
    void advance() { ++at_; }
    uint64_t offset() const { return buffer_offset_ + at_; }
    bool text_ended() {
        int next = peek();
        return next == kEnd || next == kCtrlZ;
    }
    void read_headword_line(dictionary::Headword& word);
    void skip_rest_of_line();
    // How many of the bytes that the buffer holds next, at most `limit`, are ordinary (neither
    // CR nor Ctrl-Z): the fast way through the bulk of a line.
    uint16_t ordinary_run(uint16_t limit) const;
    // Copies that run, at most `room` bytes of it.
    uint16_t take_text(uint8_t* out, uint16_t room);

    dictionary::File& file_;
    uint8_t buffer_[32768]; // large enough to be read straight from the file
    uint16_t length_ = 0;
    uint16_t at_ = 0;
    bool finished_ = false;      // the file ended or failed: nothing more is read
    uint64_t buffer_offset_ = 0; // of buffer_[0] in the file
    uint64_t headword_offset_ = 0;
    uint64_t translation_offset_ = 0;
};

} // namespace builder
