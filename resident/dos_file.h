// A dictionary::File over the DOS file handles. DOS reaches buffers by far address, which only
// the program's own memory has; anything else (a caller's local variable) passes through a
// small staging buffer of this object.
#pragma once

#include "dictionary/file.h"
#include "resident/dos.h"

#include <stdint.h>

namespace resident {

class DosFile final : public dictionary::File {
  public:
    // [image_begin, image_end) is the program's own memory.
    DosFile(platform::Pc& pc, Dos& dos, const void* image_begin, const void* image_end)
        : pc_(pc), dos_(dos), image_begin_(image_begin), image_end_(image_end) {}

    bool open(const char* name, dictionary::OpenMode mode) override;
    bool read(void* buffer, uint16_t count, uint16_t& got) override;
    bool write(const void* buffer, uint16_t count) override;
    bool seek(uint32_t offset) override;
    bool length(uint32_t& bytes) override;
    bool close() override;

    bool is_open() const { return open_; }
    // Cuts the file at the current position (a write of no bytes).
    bool truncate();

  private:
    bool in_image(const void* buffer, uint16_t count) const;
    bool read_direct(void* buffer, uint16_t count, uint16_t& got);
    bool write_direct(const void* buffer, uint16_t count);

    platform::Pc& pc_;
    Dos& dos_;
    const void* image_begin_;
    const void* image_end_;
    uint16_t handle_ = 0;
    bool open_ = false;
    uint8_t staging_[16] = {};
};

} // namespace resident
