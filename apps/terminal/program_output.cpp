#include "apps/terminal/program_output.h"

#include <cerrno>
#include <cstdint>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

namespace terminal {

namespace {

constexpr size_t kReadSize = 64 * 1024;
// The reader waits while this much is read but not taken.
constexpr size_t kBufferLimit = 256 * 1024;

void signal_event(int fd) {
    uint64_t one = 1;
    ssize_t ignored = write(fd, &one, sizeof one);
    (void)ignored;
}

void clear_event(int fd) {
    uint64_t count;
    ssize_t ignored = read(fd, &count, sizeof count);
    (void)ignored;
}

} // namespace

ProgramOutput::ProgramOutput(int master)
    : master_(master), ready_(eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)),
      wake_(eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)), reader_(&ProgramOutput::run, this) {}

ProgramOutput::~ProgramOutput() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    wake_reader();
    reader_.join();
    close(ready_);
    close(wake_);
}

void ProgramOutput::wake_reader() {
    signal_event(wake_);
}

void ProgramOutput::run() {
    char chunk[kReadSize];
    for (;;) {
        {
            std::unique_lock<std::mutex> lock(mutex_);
            changed_.wait(lock, [&] {
                return stopping_ || (!closed_ && !paused_ && buffer_.size() < kBufferLimit);
            });
            if (stopping_) return;
        }
        pollfd fds[2] = {{master_, POLLIN, 0}, {wake_, POLLIN, 0}};
        if (poll(fds, 2, -1) < 0 && errno != EINTR) return;
        if (fds[1].revents) {
            clear_event(wake_);
            continue; // paused or stopping meanwhile: look again
        }
        ssize_t n = read(master_, chunk, sizeof chunk);
        if (n < 0 && (errno == EAGAIN || errno == EINTR)) continue;
        std::lock_guard<std::mutex> lock(mutex_);
        if (n > 0) {
            if (buffer_.empty()) signal_event(ready_);
            buffer_.append(chunk, size_t(n));
        } else {
            closed_ = true; // EIO: every holder of the program's side has closed it
            signal_event(ready_);
        }
    }
}

bool ProgramOutput::take(std::string& out) {
    bool got;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        clear_event(ready_);
        got = !buffer_.empty();
        out.append(buffer_);
        buffer_.clear();
    }
    changed_.notify_all();
    return got;
}

bool ProgramOutput::finished() {
    std::lock_guard<std::mutex> lock(mutex_);
    return closed_ && buffer_.empty();
}

void ProgramOutput::pause(bool paused) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (paused_ == paused) return;
        paused_ = paused;
    }
    changed_.notify_all();
    if (paused) wake_reader();
}

} // namespace terminal
