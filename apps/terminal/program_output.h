// The program's output, read from the pseudo-terminal on a thread of its own, so that the terminal
// emulator works on one piece while the next crosses the pseudo-terminal. The thread only reads:
// everything else stays on the main thread. While paused (a pop-up is open and the program
// underneath is stopped) nothing more is read, and the program blocks once the terminal's buffer
// is full, as a program does that is stopped.
#pragma once

#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

namespace terminal {

class ProgramOutput {
  public:
    // `master` is the pseudo-terminal's master side, in non-blocking mode.
    explicit ProgramOutput(int master);
    ProgramOutput(const ProgramOutput&) = delete;
    ProgramOutput& operator=(const ProgramOutput&) = delete;
    ~ProgramOutput();

    // Readable while output (or the end of it) waits to be taken.
    int ready_fd() const { return ready_; }
    // Appends what has been read to `out`; true when there was something.
    bool take(std::string& out);
    // The program's side has closed and everything read has been taken.
    bool finished();
    void pause(bool paused);

  private:
    void run();
    void wake_reader();

    int master_;
    int ready_ = -1; // eventfd: set when the buffer becomes non-empty or the end comes
    int wake_ = -1;  // eventfd: wakes the reader from its poll
    std::mutex mutex_;
    std::condition_variable changed_;
    std::string buffer_;
    bool closed_ = false, paused_ = false, stopping_ = false;
    std::thread reader_;
};

} // namespace terminal
