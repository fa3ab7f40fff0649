/*
 * Reads and writes a DOS file through one handle while keeping two positions: position_, where the
 * caller is, and dos_position_, where DOS is. seek changes only the first, and the next transfer
 * brings DOS into line. A read is served from the read-ahead buffer if there is one, goes straight
 * to a buffer inside the program image, or passes through staging_ in parts. Writes use the direct
 * or the staged way and discard what was read ahead.
 */
#include "resident/dos_file.h"

#include "platform/int21.h"
#include "resident/byte_copy.h"

#include <stddef.h>

namespace resident {

using dictionary::OpenMode;
namespace int21 = platform::int21;

namespace {

// Compares before narrowing: 70000 against 512 gives 512, where cutting 70000 to 16 bits first
// would give 4464.
uint16_t smaller(uint32_t a, size_t b) {
    return a < b ? uint16_t(a) : uint16_t(b);
}

} // namespace

// The whole run of count bytes has to lie in the image, and it may end exactly at image_end_.
// Other buffers are copied through staging_.
bool DosFile::in_image(const void* buffer, uint16_t count) const {
    auto at = reinterpret_cast<uintptr_t>(buffer);
    return at >= reinterpret_cast<uintptr_t>(image_begin_) &&
           at + count <= reinterpret_cast<uintptr_t>(image_end_);
}

bool DosFile::open(const char* name, OpenMode mode) {
    // Reopening gives up the old handle first, since handle_ is about to be overwritten.
    if (open_) close();
    platform::FarAddress address = pc_.far_address_of(name);
    switch (mode) {
    case OpenMode::read_only:
        open_ = int21::open(pc_, address, int21::Access::read, handle_);
        break;
    case OpenMode::read_write:
        open_ = int21::open(pc_, address, int21::Access::read_write, handle_);
        break;
    case OpenMode::create:
        open_ = int21::create(pc_, address, handle_);
        break;
    }
    position_ = dos_position_ = 0;
    // Bytes read ahead from a previous file must not answer reads of this one.
    buffered_ = 0;
    return open_;
}

// DOS moves its own position only when this file's differs from it.
bool DosFile::position_dos() {
    if (dos_position_ == position_) return true;
    uint32_t reached = 0;
    if (!int21::seek(pc_, handle_, int32_t(position_), int21::From::start, reached)) return false;
    dos_position_ = reached;
    return reached == position_;
}

bool DosFile::read_from_dos(void* buffer, uint16_t count, uint16_t& got) {
    if (!position_dos() || !int21::read(pc_, handle_, pc_.far_address_of(buffer), count, got))
        return false;
    // Only the DOS position moves here. The callers advance position_ themselves, because
    // read-ahead fetches more than the caller has yet consumed.
    dos_position_ += got;
    return true;
}

bool DosFile::read_through_staging(uint8_t* out, uint16_t count, uint16_t& got) {
    while (got < count) {
        uint16_t part = smaller(count - got, sizeof staging_);
        uint16_t part_got = 0;
        if (!read_from_dos(staging_, part, part_got)) return false;
        copy_bytes(out + got, staging_, part_got);
        got = uint16_t(got + part_got);
        position_ += part_got;
        // A short part means the end of the file; the read still succeeds, with got telling how
        // much arrived.
        if (part_got < part) break;
    }
    return true;
}

bool DosFile::read_ahead(uint8_t* out, uint16_t count, uint16_t& got) {
    while (got < count) {
        // Refills when position_ lies outside the buffer. If it holds 512 bytes from 1000, a read
        // of 40 at 1500 takes 12 bytes, refills from 1512 and takes the other 28.
        if (position_ < buffered_from_ || position_ >= buffered_from_ + buffered_) {
            buffered_from_ = position_;
            // Emptied first, so a failed seek does not leave old bytes labelled with the new
            // position.
            buffered_ = 0;
            if (!read_from_dos(read_ahead_, read_ahead_size_, buffered_)) return false;
            if (buffered_ == 0) break; // the end of the file
        }
        uint32_t offset = position_ - buffered_from_;
        uint16_t part = smaller(buffered_ - offset, count - got);
        copy_bytes(out + got, read_ahead_ + offset, part);
        got = uint16_t(got + part);
        position_ += part;
    }
    return true;
}

bool DosFile::read(void* buffer, uint16_t count, uint16_t& got) {
    got = 0;
    if (!open_) return false;
    auto out = static_cast<uint8_t*>(buffer);
    // Most reads of a record's parts lie whole in the read-ahead buffer. The test must not add
    // to the offset: a damaged index may put the position near 4 GiB, and the sum would wrap.
    uint32_t offset = position_ - buffered_from_;
    // The unsigned offset wraps when position_ lies before the buffer, so position_ is compared as
    // well.
    if (read_ahead_ && position_ >= buffered_from_ && offset < buffered_ &&
        count <= buffered_ - offset) {
        copy_bytes(out, read_ahead_ + offset, count);
        position_ += count;
        got = count;
        return true;
    }
    if (read_ahead_) return read_ahead(out, count, got);
    if (!in_image(buffer, count)) return read_through_staging(out, count, got);
    if (!read_from_dos(buffer, count, got)) return false;
    position_ += got;
    return true;
}

bool DosFile::write_direct(const void* buffer, uint16_t count) {
    // The write may change bytes held in the read-ahead buffer, so the next read has to fetch them
    // again.
    buffered_ = 0;
    uint16_t put = 0;
    if (!position_dos() || !int21::write(pc_, handle_, pc_.far_address_of(buffer), count, put))
        return false;
    dos_position_ += put;
    position_ += put;
    // A partial write moves both positions by what was written but counts as a failure.
    return put == count;
}

bool DosFile::write(const void* buffer, uint16_t count) {
    if (!open_) return false;
    if (in_image(buffer, count)) return write_direct(buffer, count);
    auto in = static_cast<const uint8_t*>(buffer);
    for (uint16_t done = 0; done < count;) {
        uint16_t part = smaller(count - done, sizeof staging_);
        copy_bytes(staging_, in + done, part);
        // Parts already written stay in the file, and position_ stands after them.
        if (!write_direct(staging_, part)) return false;
        done = uint16_t(done + part);
    }
    return true;
}

bool DosFile::truncate() {
    // DOS cuts or extends a file to its current position when asked to write zero bytes; staging_
    // only supplies an address.
    return open_ && write_direct(staging_, 0);
}

bool DosFile::seek(uint32_t offset) {
    if (!open_) return false;
    // DOS is not asked, so an offset past the end is accepted here and shows up only at the next
    // transfer.
    position_ = offset;
    return true;
}

bool DosFile::length(uint32_t& bytes) {
    if (!open_ || !int21::seek(pc_, handle_, 0, int21::From::end, bytes)) return false;
    // Finding the length leaves DOS at the end of the file. Recording that makes the next transfer
    // seek back to position_, which has not moved.
    dos_position_ = bytes;
    return true;
}

bool DosFile::close() {
    if (!open_) return false;
    // Cleared before the call, so the file counts as closed even if DOS reports an error, and a
    // second close gives false.
    open_ = false;
    buffered_ = 0;
    return int21::close(pc_, handle_);
}

} // namespace resident
