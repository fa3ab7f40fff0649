#include "dictionary/host_file.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace dictionary {

namespace {

// The buffer covers one aligned block of the file at most: the page cache keeps such blocks
// whole, which makes writing, reading and deleting a large file markedly cheaper. Writes go in
// larger blocks than reads, which are quickest while a block stays in the processor's cache.
constexpr size_t kWriteBlock = 256 * 1024;
constexpr size_t kReadBlock = 64 * 1024;
constexpr uint64_t kPageSize = 4096;
// A read at a scattered place (a record here, a record there) fills only this much, so that it
// costs no more than the record. A read that goes on from the end of the buffer, or close
// behind it, fills the buffer up to the end of the block instead.
constexpr size_t kScatteredFill = 1024;
// Reads as large as this go straight into the caller's memory.
constexpr size_t kDirectRead = kReadBlock / 2;

// A read that goes on, begun anywhere in a page, fits the buffer.
static_assert(kPageSize + kReadBlock <= kWriteBlock);

uint64_t block_end(uint64_t offset, size_t block) {
    return (offset / block + 1) * block;
}

bool read_some(int fd, uint8_t* bytes, size_t count, uint64_t offset, size_t& got) {
    for (;;) {
        ssize_t done = ::pread(fd, bytes, count, off_t(offset));
        if (done < 0 && errno == EINTR) continue;
        if (done < 0) return false;
        got = size_t(done);
        return true;
    }
}

bool write_all(int fd, const uint8_t* bytes, size_t count, uint64_t offset) {
    while (count > 0) {
        ssize_t done = ::pwrite(fd, bytes, count, off_t(offset));
        if (done < 0 && errno == EINTR) continue;
        if (done <= 0) return false;
        bytes += done;
        count -= size_t(done);
        offset += uint64_t(done);
    }
    return true;
}

} // namespace

HostFile::~HostFile() {
    if (is_open()) close();
}

bool HostFile::open(const char* name, OpenMode mode) {
    if (is_open()) close();
    int flags = mode == OpenMode::read_only    ? O_RDONLY
                : mode == OpenMode::read_write ? O_RDWR
                                               : O_RDWR | O_CREAT | O_TRUNC;
    int descriptor = ::open(name, flags | O_CLOEXEC, 0666);
    return descriptor >= 0 && adopt(descriptor);
}

bool HostFile::adopt(int descriptor) {
    if (is_open()) close();
    struct stat info {};
    if (::fstat(descriptor, &info) != 0 || S_ISDIR(info.st_mode)) {
        ::close(descriptor);
        return false;
    }
    fd_ = descriptor;
    position_ = 0;
    if (buffer_ == nullptr) buffer_.reset(new uint8_t[kWriteBlock]); // untouched yet
    buffer_length_ = 0;
    buffer_offset_ = 0;
    dirty_ = false;
    return true;
}

bool HostFile::flush() {
    if (!dirty_) return true;
    dirty_ = false;
    bool written = write_all(fd_, buffer_.get(), buffer_length_, buffer_offset_);
    buffer_length_ = 0;
    return written;
}

bool HostFile::fill() {
    if (!flush()) return false;
    uint64_t end = buffer_offset_ + buffer_length_;
    bool reads_on = position_ >= buffer_offset_ && position_ < end + kScatteredFill;
    buffer_offset_ = reads_on ? position_ / kPageSize * kPageSize : position_;
    uint64_t fill_end =
        reads_on ? block_end(buffer_offset_, kReadBlock) : buffer_offset_ + kScatteredFill;
    buffer_length_ = 0;
    return read_some(fd_, buffer_.get(), size_t(fill_end - buffer_offset_), buffer_offset_,
                     buffer_length_);
}

bool HostFile::holds(size_t count) const {
    return !dirty_ && position_ >= buffer_offset_ &&
           position_ + count <= buffer_offset_ + buffer_length_;
}

bool HostFile::read(void* buffer, uint16_t count, uint16_t& got) {
    got = 0;
    if (!is_open()) return false;
    auto* out = static_cast<uint8_t*>(buffer);
    if (count >= kDirectRead && !holds(1)) {
        if (!flush()) return false;
        size_t done = 1;
        while (got < count && done > 0) {
            if (!read_some(fd_, out + got, count - got, position_, done)) return false;
            got = uint16_t(got + done);
            position_ += done;
        }
        return true;
    }
    while (got < count) {
        if (!holds(1)) {
            if (!fill()) return false;
            if (!holds(1)) return true; // end of file
        }
        size_t at = size_t(position_ - buffer_offset_);
        size_t take = std::min<size_t>(count - got, buffer_length_ - at);
        std::memcpy(out + got, buffer_.get() + at, take);
        got = uint16_t(got + take);
        position_ += take;
    }
    return true;
}

bool HostFile::write(const void* buffer, uint16_t count) {
    if (!is_open()) return false;
    const auto* in = static_cast<const uint8_t*>(buffer);
    while (count > 0) {
        uint64_t end = buffer_offset_ + buffer_length_;
        if (!dirty_ || position_ != end || end == block_end(buffer_offset_, kWriteBlock)) {
            if (!flush()) return false;
            buffer_offset_ = position_;
            buffer_length_ = 0;
            end = position_;
        }
        size_t take = std::min<size_t>(count, block_end(buffer_offset_, kWriteBlock) - end);
        std::memcpy(buffer_.get() + buffer_length_, in, take);
        buffer_length_ += take;
        dirty_ = true;
        position_ += take;
        in += take;
        count = uint16_t(count - take);
    }
    return true;
}

bool HostFile::read_at(uint64_t offset, uint8_t* bytes, size_t count) {
    if (!is_open() || !flush()) return false;
    buffer_length_ = 0; // what the buffer held may be overwritten by a write_at
    while (count > 0) {
        size_t got = 0;
        if (!read_some(fd_, bytes, count, offset, got) || got == 0) return false;
        bytes += got;
        count -= got;
        offset += got;
    }
    return true;
}

bool HostFile::write_at(uint64_t offset, const uint8_t* bytes, size_t count) {
    if (!is_open() || !flush()) return false;
    buffer_length_ = 0;
    return write_all(fd_, bytes, count, offset);
}

bool HostFile::seek(uint32_t offset) {
    if (!is_open()) return false;
    position_ = offset;
    return true;
}

bool HostFile::length(uint32_t& bytes) {
    if (!is_open() || !flush()) return false;
    struct stat info {};
    if (::fstat(fd_, &info) != 0 || info.st_size > off_t(UINT32_MAX)) return false;
    bytes = uint32_t(info.st_size);
    return true;
}

void HostFile::reserve(uint64_t bytes) {
    // Disk space taken in one piece costs the writes far less than space found block by block.
    // The file keeps its length; where the file system cannot do this, nothing changes.
    if (is_open() && bytes > 0 && bytes <= uint64_t(INT64_MAX))
        (void)::fallocate(fd_, FALLOC_FL_KEEP_SIZE, 0, off_t(bytes));
}

bool HostFile::sync() {
    return is_open() && flush() && ::fsync(fd_) == 0;
}

bool HostFile::close() {
    if (!is_open()) return false;
    bool flushed = flush();
    bool closed = ::close(fd_) == 0;
    fd_ = -1;
    return flushed && closed;
}

} // namespace dictionary
