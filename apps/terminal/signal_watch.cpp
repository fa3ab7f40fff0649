/*
 * Blocks a fixed set of signals and reads them back one by one from a signalfd; the mask saved at
 * construction is put back at destruction.
 */
#include "apps/terminal/signal_watch.h"

#include <cerrno>
#include <fcntl.h>
#include <initializer_list>
#include <sys/signalfd.h>
#include <unistd.h>

namespace terminal {

SignalWatch::SignalWatch() {
    sigemptyset(&set_);
    for (int s : {SIGCHLD, SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGWINCH, SIGCONT})
        sigaddset(&set_, s);
    // Blocked first: a signal that is not blocked takes its usual action and never reaches the
    // descriptor.
    sigprocmask(SIG_BLOCK, &set_, &old_);
    fd_ = signalfd(-1, &set_, SFD_NONBLOCK | SFD_CLOEXEC);
}

SignalWatch::~SignalWatch() {
    if (fd_ >= 0) close(fd_);
    sigprocmask(SIG_SETMASK, &old_, nullptr);
}

int SignalWatch::next() {
    signalfd_siginfo info;
    for (;;) {
        ssize_t n = read(fd_, &info, sizeof info);
        if (n == static_cast<ssize_t>(sizeof info)) return static_cast<int>(info.ssi_signo);
        if (n < 0 && errno == EINTR) continue;
        return 0;
    }
}

} // namespace terminal
