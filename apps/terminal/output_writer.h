// What zant shows, written to the user's terminal on a thread of its own, so that the main thread
// goes on with the program's output while the terminal takes in the last picture and the lines
// scrolled off; a small piece while nothing waits is written at once. At most `kMostWaiting` bytes
// wait: beyond that `write` waits for the terminal, so that a slow terminal holds zant back no more
// than it held back the program without zant.
//
// A terminal that stops reading never holds zant for good: the writer writes through a descriptor
// of its own that does not block (the terminal opened anew, so that the shell's keeps its
// flags), `write` stops waiting when the interrupt descriptor is readable (a signal has come), and
// once told to end nothing waits longer than `kEndingMs` for the terminal.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <string>
#include <thread>

namespace terminal {

// Writes all of `size` bytes to `fd`, retrying short writes; false when the terminal has gone.
bool write_all(int fd, const char* bytes, size_t size);

class OutputWriter {
  public:
    static constexpr size_t kMostWaiting = 512 * 1024;
    // At most this much, while nothing waits, is written on the caller's thread.
    static constexpr size_t kWrittenAtOnce = 4096;
    // How long the last output may take to reach the terminal once zant ends.
    static constexpr int kEndingMs = 300;

    // `interrupt`, when not -1, is readable while something more urgent waits for the caller.
    explicit OutputWriter(int fd, int interrupt = -1);
    OutputWriter(const OutputWriter&) = delete;
    OutputWriter& operator=(const OutputWriter&) = delete;
    // Writes what waits, until the time that `end` left (kEndingMs from here without it), then
    // ends the thread.
    ~OutputWriter();

    void write(const char* bytes, size_t size);
    // Returns once everything given has been written (or the terminal has gone, or the time since
    // `end` is up).
    void flush();
    // zant ends: from now on nothing waits for the terminal beyond `within_ms` from here (or the
    // time an earlier call left, when shorter).
    void end(int within_ms = kEndingMs);

  private:
    void run();
    // Writes what the terminal takes now; the count, or -1 when it has gone.
    ssize_t write_now(const char* bytes, size_t size);
    bool out_of_time() const;
    bool interrupted() const;

    int fd_;
    bool own_fd_ = false;
    int interrupt_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::string waiting_;
    bool writing_ = false, stopping_ = false, gone_ = false;
    long long end_by_ms_ = -1; // once ending: when the time is up
    std::thread thread_;
};

} // namespace terminal
