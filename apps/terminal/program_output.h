// The program's output, read from the pseudo-terminal. While the program writes little (an echo,
// a prompt), the main thread reads it itself, the moment it comes; once a read finds the
// terminal's buffer full (the program writes faster than it is shown), a reader thread takes
// over, so that the terminal emulator works on one slice while the next crosses the
// pseudo-terminal, and hands back when the output has paused. What is read ahead is bounded, so
// that a key that ends the program (Ctrl-C) is not followed by a long backlog. While paused (a
// pop-up is open and the program underneath is stopped) nothing more is read, and the program
// blocks once the terminal's buffer is full, as a program does that is stopped.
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

    // Readable while output (or the end of it) may wait to be taken: the master itself while the
    // main thread reads, else an event of the reader thread's.
    int ready_fd();
    // Appends what has been read, or what can be read now, to `out`; true when there was
    // something.
    bool take(std::string& out);
    // The program's side has closed and everything read has been taken.
    bool finished();
    void pause(bool paused);
    // Whether the reader thread reads at present (for tests).
    bool reading_ahead();

  private:
    void run();
    void wake_reader();
    // Sets `ready_`; called with `mutex_` held.
    void signal_ready();
    // The main thread's own read; called with `mutex_` held.
    bool read_directly(std::string& out);

    int master_;
    int ready_ = -1; // eventfd: set when the buffer becomes non-empty, the end comes or the
                     // reader hands back
    int wake_ = -1;  // eventfd: wakes the reader from its poll
    std::mutex mutex_;
    std::condition_variable changed_;
    std::string buffer_;
    bool signalled_ = false; // `ready_` is set
    bool ahead_ = false;     // the reader thread reads; else the main thread does
    bool closed_ = false, paused_ = false, stopping_ = false;
    std::thread reader_;
};

} // namespace terminal
