/*
 * Makes a Unix socket in a fresh folder, accepts one program on it and takes over the terminal
 * descriptor that program sends. `listen` has to succeed before `take_terminal` can get anything,
 * and `finish` ends a handoff. The three descriptors share one convention: -1 means not open, so
 * closing twice does nothing.
 */
#include "apps/tmux/terminal_handoff.h"

#include "apps/tmux/handoff_address.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace tmux {

namespace fs = std::filesystem;

namespace {

constexpr char kSocketName[] = "popup";
// How often the wait for the pop-up looks whether it can still come.
constexpr int kCheckMs = 20;

// $XDG_RUNTIME_DIR when it is an absolute path, else the system's temporary folder.
fs::path runtime_folder() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime && runtime[0] == '/') return runtime;
    return fs::temp_directory_path();
}

void close_fd(int& fd) {
    if (fd >= 0) close(fd);
    fd = -1;
}

// The terminal in the message on `peer`, when the peer is this user; -1 otherwise.
int received_terminal(int peer) {
    // The kernel supplies these credentials, not the message, so the uid is checked before
    // anything is read.
    ucred credentials{};
    socklen_t length = sizeof credentials;
    if (getsockopt(peer, SOL_SOCKET, SO_PEERCRED, &credentials, &length) != 0 ||
        credentials.uid != getuid())
        return -1;
    char byte = 0;
    iovec data{&byte, 1};
    // Room for one descriptor, aligned because the buffer is read through cmsghdr pointers.
    alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int))];
    msghdr message{};
    message.msg_iov = &data;
    message.msg_iovlen = 1;
    message.msg_control = control;
    message.msg_controllen = sizeof control;
    // The descriptor travels beside a single data byte, whose value is ignored; a peer that closed
    // without sending gives 0 and so -1. Close-on-exec keeps the terminal out of programs started
    // later.
    if (recvmsg(peer, &message, MSG_CMSG_CLOEXEC) != 1) return -1;
    cmsghdr* c = CMSG_FIRSTHDR(&message);
    if (!c || c->cmsg_level != SOL_SOCKET || c->cmsg_type != SCM_RIGHTS) return -1;
    int fd = -1;
    std::memcpy(&fd, CMSG_DATA(c), sizeof fd);
    return fd;
}

} // namespace

TerminalHandoff::~TerminalHandoff() {
    finish();
    close_fd(listener_);
    // The error code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ec;
    if (!folder_.empty()) fs::remove_all(folder_, ec);
}

bool TerminalHandoff::listen(std::string& error) {
    std::string pattern = (runtime_folder() / "zant-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
        error = "cannot make a folder for the pop-up's socket: " + std::string(strerror(errno));
        return false;
    }
    // mkdtemp has written the real name over the X's. Kept before the socket is made, so that the
    // destructor removes the folder if a later step fails.
    folder_ = pattern;
    socket_ = folder_ / kSocketName;
    sockaddr_un address;
    listener_ = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (listener_ < 0 || !handoff_address(socket_.c_str(), &address) ||
        bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(listener_, 1) != 0) {
        error = "cannot listen for the pop-up at " + socket_.string();
        return false;
    }
    return true;
}

int TerminalHandoff::take_terminal(int timeout_ms, const std::function<bool()>& coming,
                                   std::string& error) {
    if (terminal_ >= 0) return terminal_;
    pollfd p{listener_, POLLIN, 0};
    // `coming` is asked again before each wait of at most 20 ms: with a timeout of 50 the waits
    // begin at 0, 20 and 40. A failed accept leaves `peer_` at -1 and the loop goes on.
    for (int waited = 0; waited < timeout_ms && peer_ < 0 && coming(); waited += kCheckMs)
        if (poll(&p, 1, kCheckMs) > 0) peer_ = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
    if (peer_ >= 0) terminal_ = received_terminal(peer_);
    if (terminal_ < 0) error = "tmux's pop-up did not come";
    return terminal_;
}

void TerminalHandoff::finish() {
    // The terminal goes first: closing the peer is what tells the other program to end.
    close_fd(terminal_);
    close_fd(peer_);
}

} // namespace tmux
