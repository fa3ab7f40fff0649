// What zant shows, written to the user's terminal on a thread of its own, so that the main thread
// goes on with the program's output while the terminal takes in the last picture and the lines
// scrolled off; a small piece while nothing waits is written at once. At most `kMostWaiting` bytes
// wait: beyond that `write` waits for the terminal, so that a slow terminal holds zant back no more
// than it held back the program without zant.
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

    explicit OutputWriter(int fd);
    OutputWriter(const OutputWriter&) = delete;
    OutputWriter& operator=(const OutputWriter&) = delete;
    // Writes what waits, then ends the thread.
    ~OutputWriter();

    void write(const char* bytes, size_t size);
    // Returns once everything given has been written (or the terminal has gone).
    void flush();

  private:
    void run();

    int fd_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::string waiting_;
    bool writing_ = false, stopping_ = false, gone_ = false;
    std::thread thread_;
};

} // namespace terminal
