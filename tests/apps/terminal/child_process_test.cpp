/*
 * Runs real programs through ChildProcess and checks what their terminal shows, what reaches them
 * as input and how their end is reported. The usual order is start(), then read_all() to drain the
 * output, then wait_exit() for the code. Draining comes first because a program that fills the
 * terminal's buffer would block and not get to its end.
 */
#include "apps/terminal/child_process.h"
#include "apps/terminal/signal_watch.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <poll.h>
#include <string>
#include <thread>

namespace terminal {
namespace {

// Everything the child writes until its side of the terminal closes (or two seconds pass).
std::string read_all(ChildProcess& child) {
    std::string out;
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    char buffer[4096];
    while (std::chrono::steady_clock::now() < end) {
        pollfd p{child.master(), POLLIN, 0};
        // Waiting at most 50 ms keeps the time limit in force while the child is silent.
        poll(&p, 1, 50);
        ssize_t n = child.read_output(buffer, sizeof buffer);
        // A negative count ends the reading; a count of zero adds nothing and the loop goes on.
        if (n < 0) break;
        out.append(buffer, size_t(n));
    }
    return out;
}

int wait_exit(ChildProcess& child) {
    // 400 tries 5 ms apart give the program about two seconds to end.
    for (int i = 0; i < 400 && !child.poll_exit(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_TRUE(child.exited());
    return child.exit_code();
}

struct ExitCase {
    std::vector<std::string> argv;
    int code;
};

TEST(ChildProcess, ReportsTheExitCodeAsAShellDoes) {
    // A program ended by a signal counts as 128 plus its number, so SIGTERM (15) gives 143. $$ is
    // the shell's own process id: it signals itself.
    const ExitCase cases[] = {
        {{"sh", "-c", "exit 0"}, 0},
        {{"sh", "-c", "exit 3"}, 3},
        {{"sh", "-c", "kill -TERM $$"}, 128 + SIGTERM},
        {{"sh", "-c", "kill -SEGV $$"}, 128 + SIGSEGV},
        {{"/nonexistent/program"}, 127},
    };
    for (const ExitCase& c : cases) {
        ChildProcess child;
        std::string error;
        // start() succeeds even for a program that does not exist; that shows only later, as exit
        // code 127.
        ASSERT_TRUE(child.start(c.argv, 80, 25, "xterm", error)) << error;
        read_all(child);
        EXPECT_EQ(wait_exit(child), c.code) << c.argv.back();
    }
}

TEST(ChildProcess, AProgramThatCannotRunSaysWhyOnItsTerminal) {
    ChildProcess child;
    std::string error;
    ASSERT_TRUE(child.start({"/nonexistent/program"}, 80, 25, "xterm", error));
    EXPECT_NE(read_all(child).find("cannot run /nonexistent/program"), std::string::npos);
}

TEST(ChildProcess, RunsOnAControllingTerminalOfTheGivenSizeAndType) {
    ChildProcess child;
    std::string error;
    ASSERT_TRUE(child.start({"sh", "-c", "stty size; echo \"$TERM\"; tty -s && echo tty"}, 80, 25,
                            "xterm-256color", error));
    std::string out = read_all(child);
    // stty prints rows before columns, the reverse of the order start() takes them in.
    EXPECT_NE(out.find("25 80"), std::string::npos) << out;
    EXPECT_NE(out.find("xterm-256color"), std::string::npos) << out;
    EXPECT_NE(out.find("tty"), std::string::npos) << out;
    EXPECT_EQ(wait_exit(child), 0);
}

TEST(ChildProcess, InputWrittenReachesTheProgram) {
    ChildProcess child;
    std::string error;
    ASSERT_TRUE(
        child.start({"sh", "-c", "stty raw -echo; head -c 5 | od -An -c"}, 80, 25, "xterm", error));
    // The input has to arrive after stty has set raw mode, since a terminal in its usual mode
    // turns \r into \n.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    ASSERT_TRUE(child.write_input("ab\rc\n", 5));
    std::string out = read_all(child);
    EXPECT_NE(out.find("a   b  \\r   c  \\n"), std::string::npos) << out;
}

TEST(ChildProcess, SignalsZantWatchesAreNotBlockedInTheChild) {
    SignalWatch watch; // blocks SIGTERM among others in this process
    ASSERT_TRUE(watch.ok());
    ChildProcess child;
    std::string error;
    ASSERT_TRUE(child.start({"sh", "-c", "kill -TERM $$; exit 0"}, 80, 25, "xterm", error));
    read_all(child);
    // A SIGTERM still blocked would stay pending and the shell would go on to exit 0.
    EXPECT_EQ(wait_exit(child), 128 + SIGTERM);
}

TEST(ChildProcess, HangsUpAProgramStillRunningWhenDestroyed) {
    pid_t pid;
    {
        ChildProcess child;
        std::string error;
        ASSERT_TRUE(child.start({"sleep", "100"}, 80, 25, "xterm", error));
        pid = child.pid();
        ASSERT_EQ(kill(pid, 0), 0);
    }
    // Signal 0 only asks whether the process exists. A child that has ended but was not waited for
    // still does, so the destructor must also have collected it.
    EXPECT_EQ(kill(pid, 0), -1) << "the child still exists";
}

} // namespace
} // namespace terminal
