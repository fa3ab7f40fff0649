/*
 * Writes bytes to a file descriptor either on the caller's thread or through a queue that a second
 * thread empties. The queue, the writing mark and the gone mark share one mutex, and one condition
 * variable tells both sides of each change. Once a write fails, gone_ stays set and later output
 * is dropped.
 */
#include "apps/terminal/output_writer.h"

#include <cerrno>
#include <poll.h>
#include <unistd.h>

namespace terminal {

bool write_all(int fd, const char* bytes, size_t size) {
    while (size > 0) {
        ssize_t n = ::write(fd, bytes, size);
        if (n > 0) {
            bytes += n;
            size -= static_cast<size_t>(n);
        } else if (n < 0 && errno == EAGAIN) {
            pollfd p{fd, POLLOUT, 0};
            poll(&p, 1, 100);
        } else if (!(n < 0 && errno == EINTR)) {
            return false;
        }
    }
    return true;
}

OutputWriter::OutputWriter(int fd) : fd_(fd), thread_([this] { run(); }) {}

OutputWriter::~OutputWriter() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    thread_.join();
}

void OutputWriter::write(const char* bytes, size_t size) {
    std::unique_lock<std::mutex> lock(mutex_);
    if (size <= kWrittenAtOnce && waiting_.empty() && !writing_ && !gone_) {
        // A key's echo or a cursor move: written at once, without waking the thread.
        gone_ = !write_all(fd_, bytes, size);
        return;
    }
    // The limit is checked before appending, not after, so one large piece may take the queue past
    // it.
    changed_.wait(lock, [&] { return gone_ || waiting_.size() < kMostWaiting; });
    if (gone_) return; // nothing more can be shown
    waiting_.append(bytes, size);
    changed_.notify_all();
}

void OutputWriter::flush() {
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [&] { return gone_ || (waiting_.empty() && !writing_); });
}

void OutputWriter::run() {
    std::string taken;
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        changed_.wait(lock, [&] { return stopping_ || !waiting_.empty(); });
        if (waiting_.empty()) return; // stopping, and everything written
        taken.swap(waiting_);
        // Set before the lock is let go: waiting_ is now empty, and without this mark a small
        // piece could overtake the bytes in taken and flush would return too early.
        writing_ = true;
        lock.unlock();
        changed_.notify_all(); // room again for `write`
        bool ok = write_all(fd_, taken.data(), taken.size());
        taken.clear();
        lock.lock();
        writing_ = false;
        if (!ok) {
            gone_ = true;
            waiting_.clear();
        }
        changed_.notify_all();
    }
}

} // namespace terminal
