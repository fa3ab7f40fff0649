/*
 * Puts UserTerminal on the slave side of a pseudo-terminal and reads from the master side what it
 * sends. Entering must switch to raw mode and ask for the extended keyboard, and leaving, or
 * destruction, must undo both. In between, changes of the mouse, focus and paste reports are sent
 * as differences. Output may still be waiting inside UserTerminal, so the tests flush it through
 * sent(&user) before comparing.
 */
#include "apps/terminal/user_terminal.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fcntl.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace terminal {
namespace {

// A pseudo-terminal standing in for the user's terminal: zant gets the slave side, the test reads
// what zant sends from the master side.
struct FakeUserTerminal {
    int master = -1, slave = -1;
    FakeUserTerminal(int columns, int rows) {
        winsize size{};
        size.ws_col = static_cast<unsigned short>(columns);
        size.ws_row = static_cast<unsigned short>(rows);
        EXPECT_EQ(openpty(&master, &slave, nullptr, nullptr, &size), 0);
        // Lets the loop in sent() end when nothing more has arrived; a blocking read would wait
        // for ever, as the slave side stays open.
        fcntl(master, F_SETFL, O_NONBLOCK);
    }
    ~FakeUserTerminal() {
        close(master);
        close(slave);
    }
    // What has arrived; with `user`, once everything it has written so far has.
    std::string sent(UserTerminal* user = nullptr) {
        if (user) user->flush();
        std::string out;
        char buffer[4096];
        ssize_t n;
        while ((n = read(master, buffer, sizeof buffer)) > 0)
            out.append(buffer, size_t(n));
        return out;
    }
};

// Compared field by field, since a memcmp of the whole structs would also compare any padding.
bool same_modes(const termios& a, const termios& b) {
    return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
           a.c_lflag == b.c_lflag && std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0;
}

TEST(UserTerminal, RawWhileEnteredAndRestoredExactlyAfterwards) {
    FakeUserTerminal t(80, 25);
    termios before;
    ASSERT_EQ(tcgetattr(t.slave, &before), 0);
    {
        // Lives in a block of its own, so that it is the destructor, with no call to leave(), that
        // has to restore the terminal.
        UserTerminal user(t.slave, t.slave);
        ASSERT_TRUE(user.enter());
        termios during;
        tcgetattr(t.slave, &during);
        EXPECT_EQ(during.c_lflag & (ECHO | ICANON | ISIG), 0u);
        EXPECT_EQ(during.c_oflag & OPOST, 0u);
        EXPECT_EQ(during.c_iflag & ICRNL, 0u);
        // modifyOtherKeys, kitty's keyboard protocol; the picture goes on the normal screen.
        EXPECT_EQ(t.sent(&user), "\x1b[>4;2m\x1b[>1u");
    }
    termios after;
    tcgetattr(t.slave, &after);
    EXPECT_TRUE(same_modes(before, after));
    EXPECT_EQ(t.sent(), "\x1b[>4m\x1b[<u"
                        "\x1b[0m\x1b[?25h");
}

TEST(UserTerminal, ReportsAskedForAreChangedStepByStepAndAllTurnedOffAtTheEnd) {
    FakeUserTerminal t(80, 25);
    UserTerminal user(t.slave, t.slave);
    ASSERT_TRUE(user.enter());
    t.sent(&user);
    using Mouse = ReportModes::Mouse;
    // The terminal is asked for SGR reports although the program wants bytes; the program's own
    // encoding plays no part in what is requested here.
    user.ask_reports({Mouse::normal, ReportModes::Encoding::bytes, false, true});
    EXPECT_EQ(t.sent(&user), "\x1b[?1000h\x1b[?1006h\x1b[?2004h"); // SGR whatever the form
    user.ask_reports({Mouse::any, ReportModes::Encoding::sgr, true, true});
    // The old mouse mode is turned off before the new one is turned on. SGR and bracketed paste
    // are already on and are not sent again.
    EXPECT_EQ(t.sent(&user), "\x1b[?1000l\x1b[?1003h\x1b[?1004h");
    user.ask_reports({Mouse::any, ReportModes::Encoding::utf8, true, true});
    // A change of encoding alone concerns the program's side, so the terminal hears nothing.
    EXPECT_EQ(t.sent(&user), "");
    user.leave();
    EXPECT_EQ(t.sent(), "\x1b[?1003l\x1b[?1006l\x1b[?1004l\x1b[?2004l"
                        "\x1b[>4m\x1b[<u"
                        "\x1b[0m\x1b[?25h");
}

TEST(UserTerminal, AfterAStopTheKeysAndReportsAreAskedForAgain) {
    FakeUserTerminal t(80, 25);
    UserTerminal user(t.slave, t.slave);
    ASSERT_TRUE(user.enter());
    user.ask_reports({ReportModes::Mouse::x10, ReportModes::Encoding::bytes, false, false});
    t.sent(&user);
    user.reenter();
    // The keyboard flags are set in place with "=", where enter() pushed them with ">". A second
    // push would leave one entry on the terminal's stack after the single pop that leave() sends.
    EXPECT_EQ(t.sent(&user), "\x1b[>4;2m\x1b[=1;1u"
                             "\x1b[?1000h\x1b[?1006h"); // X10's presses, from the normal mode
}

TEST(UserTerminal, LeaveTwiceRestoresOnce) {
    FakeUserTerminal t(80, 25);
    UserTerminal user(t.slave, t.slave);
    ASSERT_TRUE(user.enter());
    user.leave();
    // Reads away what the first leave() sent, so that the check below sees the second one alone.
    t.sent();
    user.leave();
    EXPECT_EQ(t.sent(), "");
}

TEST(UserTerminal, RefusesWhatIsNotATerminal) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    // A pipe has no terminal modes to read, so enter() has to report failure.
    UserTerminal user(fds[0], fds[1]);
    EXPECT_FALSE(user.enter());
    close(fds[0]);
    close(fds[1]);
}

TEST(UserTerminal, ReportsItsSize) {
    // A size other than the usual 80x25, so a built-in default could not pass for the real one.
    FakeUserTerminal t(132, 43);
    UserTerminal user(t.slave, t.slave);
    TerminalSize s = user.size();
    EXPECT_EQ(s.columns, 132);
    EXPECT_EQ(s.rows, 43);
}

} // namespace
} // namespace terminal
