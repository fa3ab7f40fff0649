/*
 * Runs a program on a new pseudo-terminal and follows it from fork to reaping. start() forks; the
 * child leaves through exec_child(), while the parent keeps the non-blocking master, over which
 * output is read and input written. The end of the output and the end of the process are learned
 * separately: the first from a failed read, the second from waitpid, after which exited_ keeps the
 * pid from being used again. Destruction hangs the program up and reaps it before the master is
 * closed.
 */
#include "apps/terminal/child_process.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <initializer_list>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

namespace terminal {

namespace {

constexpr int kExecFailed = 127;

// In the child, before exec: what zant set up for itself must not leak into the program.
void reset_signals() {
    // exec puts caught signals back to their defaults by itself, but keeps ignored ones and the
    // blocked mask, so both are reset here.
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    for (int s : {SIGCHLD, SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGWINCH, SIGPIPE, SIGTSTP, SIGTTIN,
                  SIGTTOU, SIGCONT})
        signal(s, SIG_DFL);
}

[[noreturn]] void exec_child(const std::vector<std::string>& argv, const char* term) {
    reset_signals();
    setenv("TERM", term, 1);
    std::vector<char*> args;
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    execvp(args[0], args.data());
    // execvp returns only on failure; errno is turned into text before the writes below can change
    // it.
    const char* reason = strerror(errno);
    const char prefix[] = "zant: cannot run ";
    ssize_t ignored = write(STDERR_FILENO, prefix, sizeof prefix - 1);
    ignored = write(STDERR_FILENO, argv[0].c_str(), argv[0].size());
    ignored = write(STDERR_FILENO, ": ", 2);
    ignored = write(STDERR_FILENO, reason, strlen(reason));
    ignored = write(STDERR_FILENO, "\r\n", 2);
    (void)ignored;
    // _exit rather than exit, so that the parent's exit handlers and copied stdio buffers are not
    // run and flushed a second time in the child.
    _exit(kExecFailed);
}

long long now_ms() {
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1000LL + t.tv_nsec / 1000000;
}

} // namespace

int exit_code_of_status(int status) {
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    // A death by SIGKILL (9) gives 137.
    if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
    return 1;
}

ChildProcess::~ChildProcess() {
    hang_up();
    if (master_ >= 0) close(master_);
}

bool ChildProcess::start(const std::vector<std::string>& argv, int columns, int rows,
                         const char* term, std::string& error) {
    if (argv.empty()) {
        error = "no command";
        return false;
    }
    winsize size{};
    size.ws_col = static_cast<unsigned short>(columns);
    size.ws_row = static_cast<unsigned short>(rows);
    int master = -1;
    pid_t pid = forkpty(&master, nullptr, nullptr, &size);
    if (pid < 0) {
        error = std::string("cannot make a pseudo-terminal: ") + strerror(errno);
        return false;
    }
    if (pid == 0) exec_child(argv, term);
    fcntl(master, F_SETFD, FD_CLOEXEC);
    // With O_NONBLOCK a read with nothing waiting fails with EAGAIN, which read_output() reports
    // as 0.
    fcntl(master, F_SETFL, fcntl(master, F_GETFL) | O_NONBLOCK);
    master_ = master;
    pid_ = pid;
    exited_ = false;
    return true;
}

void ChildProcess::resize(int columns, int rows) {
    winsize size{};
    size.ws_col = static_cast<unsigned short>(columns);
    size.ws_row = static_cast<unsigned short>(rows);
    ioctl(master_, TIOCSWINSZ, &size);
}

ssize_t ChildProcess::read_output(char* buffer, size_t size) {
    for (;;) {
        ssize_t n = read(master_, buffer, size);
        if (n > 0) return n;
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno == EAGAIN) return 0;
        return -1; // EIO: the slave side has been closed by every holder
    }
}

bool ChildProcess::write_input(const char* bytes, size_t size) {
    while (size > 0) {
        ssize_t n = write(master_, bytes, size);
        if (n > 0) {
            bytes += n;
            size -= static_cast<size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno == EAGAIN) {
            // The queue is full: wait for room in steps of 100 ms, with no limit on their number,
            // so a program that does not read holds the caller here.
            pollfd p{master_, POLLOUT, 0};
            if (poll(&p, 1, 100) < 0 && errno != EINTR) return false;
            continue;
        }
        return false;
    }
    return true;
}

ssize_t ChildProcess::write_some(const char* bytes, size_t size) {
    for (;;) {
        ssize_t n = write(master_, bytes, size);
        if (n >= 0) return n;
        if (errno == EINTR) continue;
        return errno == EAGAIN ? 0 : -1;
    }
}

bool ChildProcess::poll_exit() {
    if (exited_ || pid_ <= 0) return exited_;
    int status = 0;
    pid_t r = waitpid(pid_, &status, WNOHANG);
    if (r == pid_) {
        // The child is reaped, so its pid may go to another process; exited_ now keeps
        // signal_group() and waitpid away from it.
        exited_ = true;
        exit_code_ = exit_code_of_status(status);
    }
    return exited_;
}

void ChildProcess::signal_group(int signal) {
    // forkpty made the child a session leader, so its process group carries its pid as number; the
    // minus sign addresses the group.
    if (pid_ > 0 && !exited_) kill(-pid_, signal);
}

void ChildProcess::wait_for_exit(int timeout_ms) {
    long long end = now_ms() + timeout_ms;
    while (!poll_exit() && now_ms() < end) {
        timespec pause{0, 5 * 1000 * 1000};
        nanosleep(&pause, nullptr);
    }
    if (!poll_exit()) {
        signal_group(SIGKILL);
        int status = 0;
        // Blocks until the killed child is reaped, so that no zombie stays behind.
        if (waitpid(pid_, &status, 0) == pid_) {
            exited_ = true;
            exit_code_ = exit_code_of_status(status);
        }
    }
}

void ChildProcess::hang_up() {
    if (pid_ <= 0 || poll_exit()) return;
    signal_group(SIGHUP);
    // A stopped program acts on the SIGHUP only once it is continued.
    signal_group(SIGCONT);
    wait_for_exit(500);
}

} // namespace terminal
