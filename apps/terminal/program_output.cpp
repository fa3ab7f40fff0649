#include "apps/terminal/program_output.h"

#include <cerrno>
#include <cstdint>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

namespace terminal {

namespace {

constexpr size_t kReadSize = 16 * 1024;
// The reader waits while this much is read but not taken.
constexpr size_t kBufferLimit = 32 * 1024;
// A read of the main thread's that brings this much found the terminal's buffer full (it holds
// about 4 KB for a read): the program writes faster than it is taken.
constexpr ssize_t kFullRead = 4000;
// The reader hands back to the main thread when the program has written nothing for this long.
constexpr int kQuietMs = 50;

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

void ProgramOutput::signal_ready() {
    signal_event(ready_);
    signalled_ = true;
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
                return stopping_ ||
                       (ahead_ && !closed_ && !paused_ && buffer_.size() < kBufferLimit);
            });
            if (stopping_) return;
        }
        pollfd fds[2] = {{master_, POLLIN, 0}, {wake_, POLLIN, 0}};
        int ready = poll(fds, 2, kQuietMs);
        if (ready < 0 && errno != EINTR) return;
        if (ready == 0) {
            std::lock_guard<std::mutex> lock(mutex_);
            ahead_ = false; // quiet: the main thread reads again, after what is buffered
            signal_ready();
            continue;
        }
        if (fds[1].revents) {
            clear_event(wake_);
            continue; // paused or stopping meanwhile: look again
        }
        ssize_t n = read(master_, chunk, sizeof chunk);
        if (n < 0 && (errno == EAGAIN || errno == EINTR)) continue;
        std::lock_guard<std::mutex> lock(mutex_);
        if (n > 0) {
            if (buffer_.empty()) signal_ready();
            buffer_.append(chunk, size_t(n));
        } else {
            closed_ = true; // EIO: every holder of the program's side has closed it
            signal_ready();
        }
    }
}

int ProgramOutput::ready_fd() {
    std::lock_guard<std::mutex> lock(mutex_);
    return ahead_ || closed_ ? ready_ : master_;
}

bool ProgramOutput::reading_ahead() {
    std::lock_guard<std::mutex> lock(mutex_);
    return ahead_;
}

bool ProgramOutput::take(std::string& out) {
    bool got, reader_waits;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (signalled_) clear_event(ready_);
        signalled_ = false;
        got = !buffer_.empty();
        out.append(buffer_);
        buffer_.clear();
        // What the reader holds comes first; only then may the master be read here.
        if (!got && !ahead_ && !closed_ && !paused_) got = read_directly(out);
        reader_waits = ahead_;
    }
    // Only a reader that reads ahead waits for room; the main thread's own reads leave it be.
    if (reader_waits) changed_.notify_all();
    return got;
}

bool ProgramOutput::read_directly(std::string& out) {
    char chunk[kReadSize];
    ssize_t n = read(master_, chunk, sizeof chunk);
    if (n > 0) {
        out.append(chunk, size_t(n));
        ahead_ = n >= kFullRead;
        return true;
    }
    if (n == 0 || (errno != EAGAIN && errno != EINTR)) {
        closed_ = true; // EIO: every holder of the program's side has closed it
        signal_ready();
    }
    return false;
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
