#include "apps/terminal/output_writer.h"

#include "apps/terminal/clock_ms.h"

#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace terminal {

namespace {

// How often a writer that waits for the terminal looks whether its time is up.
constexpr int kLookMs = 20;

// `fd` as a descriptor that does not block: the terminal opened anew (its flags are its own), or
// for anything else `fd` itself made non-blocking. Sets `own` when it is a new one.
int non_blocking(int fd, bool& own) {
    char name[256];
    if (isatty(fd) && ttyname_r(fd, name, sizeof name) == 0) {
        int again = open(name, O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (again >= 0) {
            own = true;
            return again;
        }
    }
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
    return fd;
}

} // namespace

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

OutputWriter::OutputWriter(int fd, int interrupt)
    : fd_(non_blocking(fd, own_fd_)), interrupt_(interrupt), thread_([this] { run(); }) {}

OutputWriter::~OutputWriter() {
    end();
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    thread_.join();
    if (own_fd_) close(fd_);
}

void OutputWriter::end(int within_ms) {
    std::lock_guard<std::mutex> lock(mutex_);
    long long by = clock_ms() + within_ms;
    if (end_by_ms_ < 0 || by < end_by_ms_) end_by_ms_ = by;
    changed_.notify_all();
}

bool OutputWriter::out_of_time() const {
    return end_by_ms_ >= 0 && clock_ms() >= end_by_ms_;
}

bool OutputWriter::interrupted() const {
    pollfd p{interrupt_, POLLIN, 0};
    return interrupt_ >= 0 && poll(&p, 1, 0) > 0;
}

ssize_t OutputWriter::write_now(const char* bytes, size_t size) {
    for (;;) {
        ssize_t n = ::write(fd_, bytes, size);
        if (n >= 0) return n;
        if (errno == EAGAIN) return 0;
        if (errno != EINTR) return -1;
    }
}

void OutputWriter::write(const char* bytes, size_t size) {
    if (size == 0) return; // not even a system call: nothing asked changed
    std::unique_lock<std::mutex> lock(mutex_);
    if (gone_) return; // nothing more can be shown
    if (size <= kWrittenAtOnce && waiting_.empty() && !writing_) {
        // A key's echo or a cursor move: written at once, without waking the thread, as far as
        // the terminal takes it.
        ssize_t n = write_now(bytes, size);
        if (n < 0) {
            gone_ = true;
            return;
        }
        bytes += n;
        size -= size_t(n);
        if (size == 0) return;
    }
    // Room for more is waited for, but not past a signal or the end.
    while (!gone_ && waiting_.size() >= kMostWaiting && end_by_ms_ < 0 && !interrupted())
        changed_.wait_for(lock, std::chrono::milliseconds(kLookMs));
    if (gone_) return;
    waiting_.append(bytes, size);
    changed_.notify_all();
}

void OutputWriter::flush() {
    std::unique_lock<std::mutex> lock(mutex_);
    while (!gone_ && !(waiting_.empty() && !writing_) && !out_of_time())
        changed_.wait_for(lock, std::chrono::milliseconds(kLookMs));
}

void OutputWriter::run() {
    std::string taken;
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        changed_.wait(lock, [&] { return stopping_ || !waiting_.empty(); });
        if (waiting_.empty() || out_of_time()) return; // stopping, and written or out of time
        taken.swap(waiting_);
        writing_ = true;
        lock.unlock();
        changed_.notify_all(); // room again for `write`
        size_t at = 0;
        bool ok = true;
        while (ok && at < taken.size()) {
            ssize_t n = write_now(taken.data() + at, taken.size() - at);
            if (n < 0) ok = false;
            if (n > 0) at += size_t(n);
            if (n != 0) continue;
            pollfd p{fd_, POLLOUT, 0};
            poll(&p, 1, kLookMs);
            std::lock_guard<std::mutex> time(mutex_);
            if (out_of_time()) ok = false;
        }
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
