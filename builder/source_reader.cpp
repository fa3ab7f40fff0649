#include "builder/source_reader.h"

#include "dictionary/text.h"

#include <cstring>

namespace builder {

int SourceReader::peek() {
    if (at_ < length_) return buffer_[at_];
    if (finished_) return kEnd;
    at_ = 0;
    if (!file_.read(buffer_, sizeof buffer_, length_) || length_ == 0) {
        length_ = 0;
        finished_ = true; // a read error ends the text as if it ended there
        return kEnd;
    }
    return buffer_[at_];
}

// Up to its CR (taken with an LF right after it), the end or a Ctrl-Z (left in place); only the
// first 40 characters are kept.
void SourceReader::read_headword_line(dictionary::Headword& word) {
    word.set_length(0);
    for (;;) {
        int next = peek();
        if (next == kEnd || next == kCtrlZ) return;
        advance();
        if (next == kCr) {
            if (peek() == kLf) advance();
            return;
        }
        word.push_back(uint8_t(next));
    }
}

bool SourceReader::read_headword(dictionary::Headword& word) {
    for (;;) {
        read_headword_line(word);
        bool ended = text_ended();
        dictionary::trim_spaces(word);
        if (ended) return false;
        if (!word.empty()) return true;
    }
}

// The rest of a translation line that was cut: up to and including its CR LF, or a Ctrl-Z,
// which ends the line as it ends a translation.
void SourceReader::skip_rest_of_line() {
    for (;;) {
        int next = peek();
        if (next == kEnd) return;
        advance();
        if (next == kCtrlZ) return;
        if (next == kCr && peek() == kLf) {
            advance();
            return;
        }
    }
}

uint16_t SourceReader::take_text(uint8_t* out, uint16_t room) {
    const uint8_t* from = buffer_ + at_;
    uint16_t available = uint16_t(length_ - at_);
    uint16_t limit = available < room ? available : room;
    uint16_t taken = 0;
    while (taken < limit && from[taken] != kCr && from[taken] != kCtrlZ)
        ++taken;
    std::memcpy(out, from, taken);
    at_ = uint16_t(at_ + taken);
    return taken;
}

bool SourceReader::read_translation(uint8_t* bytes, uint16_t& length) {
    length = 0;
    for (;;) {
        length = uint16_t(length + take_text(bytes + length,
                                             uint16_t(dictionary::kTranslationCapacity - length)));
        int next = peek();
        if (next != kEnd) advance();
        if (next == kEnd || next == kCtrlZ) {
            dictionary::trim_spaces(bytes, length);
            break;
        }
        if (next == kCr && peek() == kLf) {
            advance();
            dictionary::trim_spaces(bytes, length);
            if (length > 0) break;
            continue;
        }
        // Every other byte is text, a lone CR or LF included.
        if (length < dictionary::kTranslationCapacity) {
            bytes[length++] = uint8_t(next);
            continue;
        }
        // The line is longer than a translation holds: the byte that did not fit is dropped.
        dictionary::trim_spaces(bytes, length);
        if (length > 0) {
            skip_rest_of_line();
            break;
        }
    }
    return length > 0;
}

} // namespace builder
