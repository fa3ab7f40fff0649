/* zant-popup SOCKET: the program in tmux's pop-up, started by `zant --tmux`. It hands its terminal
 * (standard input) to the zant listening at SOCKET and waits until that zant is done with it (the
 * socket's end). It is C on the C library alone, so that tmux starts it in a fraction of the time
 * a second zant would take. */
#include "apps/tmux/handoff_address.h"

#include <errno.h>
#include <stdio.h>
#include <unistd.h>

static int send_terminal(int s) {
    char byte = 0;
    struct iovec data = {&byte, 1};
    union {
        struct cmsghdr header;
        char space[CMSG_SPACE(sizeof(int))];
    } control;
    memset(&control, 0, sizeof control);
    struct msghdr message = {0};
    message.msg_iov = &data;
    message.msg_iovlen = 1;
    message.msg_control = control.space;
    message.msg_controllen = sizeof control.space;
    struct cmsghdr* c = CMSG_FIRSTHDR(&message);
    c->cmsg_level = SOL_SOCKET;
    c->cmsg_type = SCM_RIGHTS;
    c->cmsg_len = CMSG_LEN(sizeof(int));
    int terminal = STDIN_FILENO;
    memcpy(CMSG_DATA(c), &terminal, sizeof terminal);
    return sendmsg(s, &message, 0) == 1;
}

int main(int argc, char** argv) {
    if (argc != 2) {
        fputs("usage: zant-popup SOCKET (run by zant --tmux)\n", stderr);
        return 1;
    }
    struct sockaddr_un address;
    int s = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (s < 0 || !handoff_address(argv[1], &address) ||
        connect(s, (struct sockaddr*)&address, sizeof address) != 0) {
        fprintf(stderr, "zant-popup: cannot reach the zant that opened this pop-up (%s)\n",
                argv[1]);
        return 1;
    }
    if (!send_terminal(s)) {
        fputs("zant-popup: cannot hand the pop-up's terminal over\n", stderr);
        return 1;
    }
    /* Until the other side is done with the terminal. */
    char byte;
    for (;;) {
        ssize_t n = read(s, &byte, 1);
        if (n == 0 || (n < 0 && errno != EINTR)) return 0;
    }
}
