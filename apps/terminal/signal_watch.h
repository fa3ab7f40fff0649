// The signals zant acts on, received as readable events on a descriptor instead of in handlers, so
// that the main loop sees them at its wait and never in the middle of drawing.
#pragma once

#include <csignal>

namespace terminal {

class SignalWatch {
  public:
    // Blocks SIGCHLD, SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGWINCH and SIGCONT (which still
    // continues a stopped process) for the process and opens a descriptor on which they arrive.
    // The child process resets its mask before exec.
    SignalWatch();
    SignalWatch(const SignalWatch&) = delete;
    SignalWatch& operator=(const SignalWatch&) = delete;
    // Closes the descriptor and unblocks the signals again.
    ~SignalWatch();

    bool ok() const { return fd_ >= 0; }
    int fd() const { return fd_; }
    // The next signal that has arrived, or 0 when none is waiting.
    int next();

  private:
    int fd_ = -1;
    sigset_t set_{};
    sigset_t old_{};
};

} // namespace terminal
