#include "resident/dos_file.h"

#include <stddef.h>

namespace resident {

using dictionary::OpenMode;

namespace {

uint16_t smaller(uint16_t a, size_t b) {
    return a < b ? a : uint16_t(b);
}

} // namespace

bool DosFile::in_image(const void* buffer, uint16_t count) const {
    auto at = reinterpret_cast<uintptr_t>(buffer);
    return at >= reinterpret_cast<uintptr_t>(image_begin_) &&
           at + count <= reinterpret_cast<uintptr_t>(image_end_);
}

bool DosFile::open(const char* name, OpenMode mode) {
    if (open_) close();
    platform::FarAddress address = pc_.far_address_of(name);
    switch (mode) {
    case OpenMode::read_only:
        open_ = dos_.open(address, Dos::Access::read, handle_);
        break;
    case OpenMode::read_write:
        open_ = dos_.open(address, Dos::Access::read_write, handle_);
        break;
    case OpenMode::create:
        open_ = dos_.create(address, handle_);
        break;
    }
    return open_;
}

bool DosFile::read_direct(void* buffer, uint16_t count, uint16_t& got) {
    return dos_.read(handle_, pc_.far_address_of(buffer), count, got);
}

bool DosFile::read(void* buffer, uint16_t count, uint16_t& got) {
    got = 0;
    if (!open_) return false;
    if (in_image(buffer, count)) return read_direct(buffer, count, got);
    auto out = static_cast<uint8_t*>(buffer);
    while (got < count) {
        uint16_t part = smaller(uint16_t(count - got), sizeof staging_);
        uint16_t part_got = 0;
        if (!read_direct(staging_, part, part_got)) return false;
        for (uint16_t i = 0; i < part_got; ++i)
            out[got++] = staging_[i];
        if (part_got < part) break;
    }
    return true;
}

bool DosFile::write_direct(const void* buffer, uint16_t count) {
    uint16_t put = 0;
    return dos_.write(handle_, pc_.far_address_of(buffer), count, put) && put == count;
}

bool DosFile::write(const void* buffer, uint16_t count) {
    if (!open_) return false;
    if (in_image(buffer, count)) return write_direct(buffer, count);
    auto in = static_cast<const uint8_t*>(buffer);
    for (uint16_t done = 0; done < count;) {
        uint16_t part = smaller(uint16_t(count - done), sizeof staging_);
        for (uint16_t i = 0; i < part; ++i)
            staging_[i] = in[done + i];
        if (!write_direct(staging_, part)) return false;
        done = uint16_t(done + part);
    }
    return true;
}

bool DosFile::truncate() {
    return open_ && write_direct(staging_, 0);
}

bool DosFile::seek(uint32_t offset) {
    uint32_t position = 0;
    return open_ && dos_.seek(handle_, int32_t(offset), Dos::From::start, position);
}

bool DosFile::length(uint32_t& bytes) {
    uint32_t here = 0;
    return open_ && dos_.seek(handle_, 0, Dos::From::current, here) &&
           dos_.seek(handle_, 0, Dos::From::end, bytes) &&
           dos_.seek(handle_, int32_t(here), Dos::From::start, here);
}

bool DosFile::close() {
    if (!open_) return false;
    open_ = false;
    return dos_.close(handle_);
}

} // namespace resident
