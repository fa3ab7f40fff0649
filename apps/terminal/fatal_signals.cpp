#include "apps/terminal/fatal_signals.h"

#include <algorithm>
#include <csignal>
#include <cstring>
#include <iterator>
#include <unistd.h>

namespace terminal {

namespace {

constexpr int kFatalSignals[] = {SIGSEGV, SIGBUS, SIGABRT, SIGFPE, SIGILL};

// Everything the handler uses, set before it is installed.
int input_fd = -1, output_fd = -1;
termios saved_modes;
char bytes_written[kMostBytes];
size_t byte_count = 0;
struct sigaction former[std::size(kFatalSignals)];
// A stack of its own, so that a stack overflow is handled too.
alignas(16) char handler_stack[64 * 1024];

void give_back(int signal) {
    const char* at = bytes_written;
    size_t left = byte_count;
    while (left > 0) {
        ssize_t n = write(output_fd, at, left);
        if (n <= 0) break;
        at += n;
        left -= size_t(n);
    }
    tcsetattr(input_fd, TCSANOW, &saved_modes);
    // The handler was installed to be reset: the signal now ends zant as it would have.
    raise(signal);
}

} // namespace

void give_back_on_failure(int input, int output, const termios& saved, const std::string& bytes) {
    byte_count = std::min(bytes.size(), kMostBytes);
    std::memcpy(bytes_written, bytes.data(), byte_count);
    input_fd = input;
    output_fd = output;
    saved_modes = saved;
    stack_t stack{};
    stack.ss_sp = handler_stack;
    stack.ss_size = sizeof handler_stack;
    sigaltstack(&stack, nullptr);
    struct sigaction action {};
    action.sa_handler = give_back;
    action.sa_flags = SA_RESETHAND | SA_NODEFER | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    for (size_t i = 0; i < std::size(kFatalSignals); ++i)
        sigaction(kFatalSignals[i], &action, &former[i]);
}

void stop_giving_back() {
    for (size_t i = 0; i < std::size(kFatalSignals); ++i)
        sigaction(kFatalSignals[i], &former[i], nullptr);
}

} // namespace terminal
