// A dictionary::File over the DOS file handles. DOS reaches buffers by far address, which only
// the program's own memory has; anything else (a caller's local variable) passes through a
// small staging buffer of this object.
//
// Given a read-ahead buffer, reads are served from it and DOS is asked for a whole buffer at a
// time: a record fetch reads a length byte, a headword, a length word and a translation, and
// each DOS call costs far more than copying the bytes.
#pragma once

#include "dictionary/file.h"
#include "platform/pc.h"

#include <stdint.h>

namespace resident {

class DosFile final : public dictionary::File {
  public:
    // [image_begin, image_end) is the program's own memory; `read_ahead` lies in it.
    DosFile(platform::Pc& pc, const void* image_begin, const void* image_end,
            uint8_t* read_ahead = nullptr, uint16_t read_ahead_size = 0)
        : pc_(pc), image_begin_(image_begin), image_end_(image_end), read_ahead_(read_ahead),
          read_ahead_size_(read_ahead_size) {}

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
    bool position_dos();
    bool read_from_dos(void* buffer, uint16_t count, uint16_t& got);
    bool read_through_staging(uint8_t* out, uint16_t count, uint16_t& got);
    bool read_ahead(uint8_t* out, uint16_t count, uint16_t& got);
    bool write_direct(const void* buffer, uint16_t count);

    platform::Pc& pc_;
    const void* image_begin_;
    const void* image_end_;
    uint8_t* read_ahead_;
    uint16_t read_ahead_size_;
    uint16_t handle_ = 0;
    // The position this file stands at, and where DOS's own position for the handle is.
    uint32_t position_ = 0;
    uint32_t dos_position_ = 0;
    // The bytes of the read-ahead buffer hold the file from `buffered_from` on.
    uint32_t buffered_from_ = 0;
    uint16_t buffered_ = 0;
    uint8_t staging_[16] = {};
    bool open_ = false; // last, where it takes no padding
};

} // namespace resident
