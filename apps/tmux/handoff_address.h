/* The address of the hand-over socket, for both its sides: zant (C++) and zant-popup (C). */
#pragma once

#include <string.h>
#include <sys/socket.h>
#include <sys/un.h>

/* `address` set to the Unix socket at `path`; 0 when the path does not fit. */
static inline int handoff_address(const char* path, struct sockaddr_un* address) {
    size_t length = strlen(path);
    memset(address, 0, sizeof *address);
    address->sun_family = AF_UNIX;
    if (length >= sizeof address->sun_path) return 0;
    memcpy(address->sun_path, path, length + 1);
    return 1;
}
