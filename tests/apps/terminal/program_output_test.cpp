/*
 * Checks that a program's output read from a pseudo-terminal arrives whole and in order, both when
 * it is light and when a reader thread takes over for bulk output, and that the end of the program
 * is noticed. The tests write to the slave side as the program would, while `take_until` waits on
 * `ready_fd` and collects with `take`.
 */
#include "apps/terminal/program_output.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <thread>
#include <unistd.h>

namespace terminal {
namespace {

using Clock = std::chrono::steady_clock;

// A pseudo-terminal whose slave side the test writes as the program would.
struct Terminal {
    int master = -1, slave = -1;
    Terminal() {
        EXPECT_EQ(openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
        termios raw;
        tcgetattr(slave, &raw);
        // Raw mode stops the terminal from turning "\n" into "\r\n", which would make the received
        // text differ from what was written.
        cfmakeraw(&raw);
        tcsetattr(slave, TCSANOW, &raw);
        fcntl(master, F_SETFL, fcntl(master, F_GETFL) | O_NONBLOCK);
    }
    ~Terminal() {
        if (slave >= 0) close(slave);
        close(master);
    }
    void write_all(const std::string& s) const {
        // A write may take just part of the data when the terminal's buffer is nearly full, so the
        // loop goes on from `at`.
        for (size_t at = 0; at < s.size();) {
            ssize_t n = write(slave, s.data() + at, s.size() - at);
            if (n > 0) at += size_t(n);
        }
    }
};

std::string numbered_lines(int from, int count) {
    std::string s;
    for (int i = from; i < from + count; ++i)
        s += "line " + std::to_string(i) + "\n";
    return s;
}

// Takes output until `expected` bytes have come or 10 s have passed; notes whether the reader
// thread read ahead at some point.
std::string take_until(ProgramOutput& output, size_t expected, bool& read_ahead) {
    std::string got;
    auto end = Clock::now() + std::chrono::seconds(10);
    while (got.size() < expected && Clock::now() < end) {
        pollfd p{output.ready_fd(), POLLIN, 0};
        // The result is ignored on purpose: after 20 ms without output the loop still calls `take`
        // and checks the time limit.
        poll(&p, 1, 20);
        output.take(got);
        read_ahead = read_ahead || output.reading_ahead();
    }
    return got;
}

TEST(ProgramOutput, LightAndBulkOutputArriveWholeAndInOrder) {
    Terminal t;
    // Declared after `t`, so it is destroyed first, while the master descriptor is still open.
    ProgramOutput output(t.master);
    std::string light = numbered_lines(0, 5);
    std::string bulk = numbered_lines(5, 200000);
    std::string after = numbered_lines(200005, 3);
    std::thread program([&] {
        t.write_all(light);
        // The pause keeps the bulk out of the first `take_until`, which must return exactly the
        // five light lines.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        t.write_all(bulk);
        std::this_thread::sleep_for(std::chrono::milliseconds(300)); // a pause: handed back
        t.write_all(after);
    });
    bool read_ahead = false;
    std::string first = take_until(output, light.size(), read_ahead);
    EXPECT_EQ(first, light);
    EXPECT_FALSE(read_ahead) << "a few lines are read on the main thread";
    // Busy elsewhere (as while the emulator works), the terminal's buffer fills meanwhile.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    std::string rest = take_until(output, bulk.size() + after.size(), read_ahead);
    program.join();
    // Compared inside EXPECT_TRUE so that a failure prints the sizes and not over 2 MB of text.
    EXPECT_TRUE(rest == bulk + after) << rest.size() << " of " << bulk.size() + after.size();
    EXPECT_TRUE(read_ahead) << "bulk output goes to the reader thread";
    EXPECT_FALSE(output.reading_ahead()) << "and comes back after the pause";
}

TEST(ProgramOutput, TheEndOfTheProgramsSideIsSeenAfterItsLastOutput) {
    Terminal t;
    ProgramOutput output(t.master);
    t.write_all("last words");
    close(t.slave);
    // Keeps the destructor from closing the same descriptor a second time.
    t.slave = -1;
    bool read_ahead = false;
    EXPECT_EQ(take_until(output, 10, read_ahead), "last words");
    auto end = Clock::now() + std::chrono::seconds(5);
    std::string more;
    while (!output.finished() && Clock::now() < end) {
        pollfd p{output.ready_fd(), POLLIN, 0};
        poll(&p, 1, 20);
        output.take(more);
    }
    EXPECT_TRUE(output.finished());
    EXPECT_EQ(more, "");
}

} // namespace
} // namespace terminal
