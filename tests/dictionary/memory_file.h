// A dictionary::File held in memory, for tests of the format code. Failures can be switched on.
#pragma once

#include "dictionary/file.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace dictionary::testing {

// Keeps the contents in bytes, which outlive close(), so a test can prepare them beforehand,
// inspect them afterwards or open the file again. read and write both start at position_ and move
// it on, and open sets it back to 0.
class MemoryFile final : public File {
  public:
    std::vector<uint8_t> bytes;
    bool exists = true;
    bool writable = true;
    size_t write_limit = SIZE_MAX; // writes beyond this length fail, as on a full disk
    bool is_open = false;

    bool open(const char*, OpenMode mode) override {
        if (mode == OpenMode::create) {
            exists = true;
            bytes.clear();
        }
        if (!exists || (mode != OpenMode::read_only && !writable)) return false;
        position_ = 0;
        is_open = true;
        return true;
    }
    bool read(void* buffer, uint16_t count, uint16_t& got) override {
        got = 0;
        if (!is_open) return false;
        // A seek may leave position_ past the end, where the subtraction would wrap; the read then
        // succeeds with 0 bytes.
        size_t available = position_ < bytes.size() ? bytes.size() - position_ : 0;
        got = uint16_t(std::min<size_t>(count, available));
        if (got > 0) std::memcpy(buffer, bytes.data() + position_, got);
        position_ += got;
        return true;
    }
    bool write(const void* buffer, uint16_t count) override {
        // The limit applies to where the write would end, and a refused write stores nothing: with
        // a limit of 10, 4 bytes at position 8 fail whole.
        if (!is_open || position_ + count > write_limit) return false;
        // Grows only, so overwriting in the middle keeps the tail, and a gap left by a seek is
        // filled with zeros.
        if (bytes.size() < position_ + count) bytes.resize(position_ + count);
        if (count > 0) std::memcpy(bytes.data() + position_, buffer, count);
        position_ += count;
        return true;
    }
    bool seek(uint32_t offset) override {
        position_ = offset;
        return is_open;
    }
    bool length(uint32_t& out) override {
        out = uint32_t(bytes.size());
        return is_open;
    }
    bool close() override {
        bool was_open = is_open;
        is_open = false;
        return was_open;
    }
    size_t position() const { return position_; }

  private:
    size_t position_ = 0;
};

} // namespace dictionary::testing
