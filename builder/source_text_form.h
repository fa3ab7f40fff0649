// The forms of a source text that VocMake reads besides its own (CP866, lines ended by CR LF):
// UTF-8, as Linux editors write it (recognised when the text is valid UTF-8 and holds a character
// of more than one byte, which CP866 Cyrillic text never is), and lines ended by LF alone. Such a
// text is turned into VocMake's own form before it is read; a character CP866 lacks is left out
// and reported with its line.
#pragma once

#include "dictionary/file.h"

#include <optional>
#include <stddef.h>
#include <stdint.h>
#include <string>
#include <string_view>
#include <vector>

namespace builder {

struct SkippedCharacter {
    uint64_t line; // from 1
    uint32_t code_point;
    std::string utf8; // its bytes in the text
};

// VocMake's own form of `text`, or nothing when the text is in it already (CP866 with CR LF, or
// without any line end): then it is read as it stands, byte for byte. A UTF-8 text is converted
// to CP866 (a byte order mark at its start dropped), and in it each LF without a CR before it ends
// a line; in a CP866 text that holds no CR LF at all each LF does.
std::optional<std::string> as_source_form(std::string_view text,
                                          std::vector<SkippedCharacter>& skipped);

// Whether `prefix`, the beginning of a text, already shows that the text is in VocMake's own form
// whatever follows: it holds a CR LF and a byte sequence that is not UTF-8.
bool shows_own_form(std::string_view prefix);

// A text held in memory, read through dictionary::File as a source is.
class TextInMemory final : public dictionary::File {
  public:
    explicit TextInMemory(std::string text) : text_(std::move(text)) {}

    bool open(const char*, dictionary::OpenMode mode) override {
        position_ = 0;
        return mode == dictionary::OpenMode::read_only;
    }
    bool read(void* buffer, uint16_t count, uint16_t& got) override;
    bool write(const void*, uint16_t) override { return false; }
    bool seek(uint32_t offset) override {
        position_ = offset;
        return true;
    }
    bool length(uint32_t& bytes) override {
        bytes = uint32_t(text_.size());
        return true;
    }
    bool close() override { return true; }

  private:
    std::string text_;
    size_t position_ = 0;
};

} // namespace builder
