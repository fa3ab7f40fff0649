/*
 * Plays the terminal's side of a pseudo-terminal. Output is read in pump alone, which appends it
 * to `sent` and feeds it to the model; the until functions call pump between checks of their
 * condition. A test must therefore wait or pump before it looks at either, since nothing is read
 * in the background.
 */
#include "users_terminal.h"

#include "apps/terminal/screen_charset.h"

#include <gtest/gtest.h>

#include <chrono>
#include <poll.h>

namespace terminal::testing {

using Clock = std::chrono::steady_clock;

UsersTerminal::UsersTerminal(const std::vector<std::string>& argv, int columns, int rows,
                             const char* term)
    : model(rows, columns), columns_(columns) {
    std::string error;
    EXPECT_TRUE(program_.start(argv, columns, rows, term, error)) << error;
}

void UsersTerminal::pump(int ms) {
    pollfd p{program_.master(), POLLIN, 0};
    // Waits for the first bytes alone; a timeout or an error returns with nothing read. The loop
    // below then takes whatever is ready.
    if (poll(&p, 1, ms) <= 0) return;
    char buffer[65536];
    ssize_t n;
    while ((n = program_.read_output(buffer, sizeof buffer)) > 0) {
        sent.append(buffer, size_t(n));
        model.feed(buffer, size_t(n));
    }
}

bool UsersTerminal::until(const std::function<bool()>& ready, int timeout_ms) {
    auto end = Clock::now() + std::chrono::milliseconds(timeout_ms);
    while (Clock::now() < end) {
        if (ready()) return true;
        pump(20);
    }
    return ready();
}

bool UsersTerminal::until_sent(const std::string& bytes, size_t from) {
    return until([&] { return sent.find(bytes, from) != std::string::npos; });
}

std::string UsersTerminal::row(int r) const {
    std::string text;
    for (int c = 0; c < columns_; ++c) {
        VTermScreenCell cell;
        model.cell(r, c, cell);
        // A cell with no character has 0 here and becomes a space, so the text keeps its columns.
        append_utf8(text, cell.chars[0] ? cell.chars[0] : ' ');
    }
    return text;
}

bool UsersTerminal::until_row_has(int r, const std::string& text) {
    return until([&] { return row(r).find(text) != std::string::npos; });
}

void UsersTerminal::send(const std::string& keys) {
    program_.write_input(keys.data(), keys.size());
}

size_t UsersTerminal::send_for(const std::string& keys, int ms) {
    size_t at = 0;
    auto end = Clock::now() + std::chrono::milliseconds(ms);
    while (at < keys.size() && Clock::now() < end) {
        ssize_t n = program_.write_some(keys.data() + at, keys.size() - at);
        if (n < 0) break;
        at += size_t(n);
        // When the program takes nothing, this waits up to 5 ms for output; otherwise it just
        // collects what is there. Reading between writes keeps a program that is blocked on its
        // own output from never getting to its input.
        pump(n == 0 ? 5 : 0);
    }
    return at;
}

} // namespace terminal::testing
