#include "builder/source_reader.h"

#include "dictionary/text.h"

#include <cstring>

namespace builder {

int SourceReader::peek() {
    if (at_ < length_) return buffer_[at_];
    if (finished_) return kEnd;
    buffer_offset_ += length_;
    at_ = 0;
    if (!file_.read(buffer_, sizeof buffer_, length_) || length_ == 0) {
        length_ = 0;
        finished_ = true; // a read error ends the text as if it ended there
        return kEnd;
    }
    return buffer_[at_];
}

uint16_t SourceReader::ordinary_run(uint16_t limit) const {
    const uint8_t* from = buffer_ + at_;
    uint16_t available = uint16_t(length_ - at_);
    if (limit > available) limit = available;
    const void* cr = std::memchr(from, kCr, limit);
    if (cr != nullptr) limit = uint16_t(static_cast<const uint8_t*>(cr) - from);
    const void* ctrl_z = std::memchr(from, kCtrlZ, limit);
    if (ctrl_z != nullptr) limit = uint16_t(static_cast<const uint8_t*>(ctrl_z) - from);
    return limit;
}

// Up to its CR (taken with an LF right after it), the end or a Ctrl-Z (left in place); only the
// first 40 characters are kept.
void SourceReader::read_headword_line(dictionary::Headword& word) {
    word.set_length(0);
    for (;;) {
        int next = peek();
        if (next == kEnd || next == kCtrlZ) return;
        if (next == kCr) {
            advance();
            if (peek() == kLf) advance();
            return;
        }
        uint16_t run = ordinary_run(uint16_t(length_ - at_));
        uint16_t kept = uint16_t(word.capacity - word.length());
        if (kept > run) kept = run;
        std::memcpy(word.data() + word.length(), buffer_ + at_, kept);
        word.set_length(word.length() + kept);
        at_ = uint16_t(at_ + run);
    }
}

namespace {

size_t leading_spaces(const uint8_t* bytes, size_t length) {
    size_t count = 0;
    while (count < length && bytes[count] == dictionary::kSpace)
        ++count;
    return count;
}

} // namespace

bool SourceReader::read_headword(dictionary::Headword& word) {
    for (;;) {
        uint64_t line_start = offset();
        read_headword_line(word);
        headword_offset_ = line_start + leading_spaces(word.data(), word.length());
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
    uint16_t taken = ordinary_run(room);
    std::memcpy(out, buffer_ + at_, taken);
    at_ = uint16_t(at_ + taken);
    return taken;
}

bool SourceReader::read_translation(uint8_t* bytes, uint16_t& length) {
    length = 0;
    uint64_t start = offset(); // of the bytes gathered in `bytes`
    auto trim = [&] {
        translation_offset_ = start + leading_spaces(bytes, length);
        dictionary::trim_spaces(bytes, length);
        if (length == 0) start = offset();
    };
    for (;;) {
        length = uint16_t(length + take_text(bytes + length,
                                             uint16_t(dictionary::kTranslationCapacity - length)));
        int next = peek();
        if (next != kEnd) advance();
        if (next == kEnd || next == kCtrlZ) {
            trim();
            break;
        }
        if (next == kCr && peek() == kLf) {
            advance();
            trim();
            if (length > 0) break;
            continue;
        }
        // Every other byte is text, a lone CR or LF included.
        if (length < dictionary::kTranslationCapacity) {
            bytes[length++] = uint8_t(next);
            continue;
        }
        // The line is longer than a translation holds: the byte that did not fit is dropped.
        trim();
        if (length > 0) {
            skip_rest_of_line();
            break;
        }
    }
    return length > 0;
}

} // namespace builder
