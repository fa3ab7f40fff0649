// zant on a pseudo-terminal that the test plays as the user's terminal, where the bytes zant sends
// are seen as they are: the bell, how little is sent for a change, a program that reads no keys,
// and the sequences that take and give back the user's screen.
#include "apps/terminal/child_process.h"
#include "apps/terminal/child_screen.h"
#include "apps/terminal/screen_charset.h"
#include "tests/support/process.h"
#include "tests/support/temp_folder.h"
#include "tmux_driver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <fstream>
#include <poll.h>

namespace terminal::testing {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

class UsersTerminal {
  public:
    explicit UsersTerminal(const std::vector<std::string>& argv) {
        std::string error;
        EXPECT_TRUE(zant_.start(argv, 80, 25, "xterm-256color", error)) << error;
    }
    // Reads for up to `ms`; what arrived is kept in `sent` and shown in the model.
    void pump(int ms) {
        pollfd p{zant_.master(), POLLIN, 0};
        if (poll(&p, 1, ms) <= 0) return;
        char buffer[65536];
        ssize_t n;
        while ((n = zant_.read_output(buffer, sizeof buffer)) > 0) {
            sent.append(buffer, size_t(n));
            model.feed(buffer, size_t(n));
        }
    }
    bool until(const std::function<bool()>& ready, int timeout_ms = 10000) {
        auto end = Clock::now() + std::chrono::milliseconds(timeout_ms);
        while (Clock::now() < end) {
            if (ready()) return true;
            pump(20);
        }
        return ready();
    }
    bool until_sent(const std::string& bytes, size_t from = 0) {
        return until([&] { return sent.find(bytes, from) != std::string::npos; });
    }
    std::string row(int r) const {
        std::string text;
        for (int c = 0; c < 80; ++c) {
            VTermScreenCell cell;
            model.cell(r, c, cell);
            append_utf8(text, cell.chars[0] ? cell.chars[0] : ' ');
        }
        return text;
    }
    bool until_row_has(int r, const std::string& text) {
        return until([&] { return row(r).find(text) != std::string::npos; });
    }
    void send(const std::string& keys) { zant_.write_input(keys.data(), keys.size()); }
    // Sends as much of `keys` as zant takes within `ms`, reading what it sends meanwhile; the
    // bytes taken.
    size_t send_for(const std::string& keys, int ms) {
        size_t at = 0;
        auto end = Clock::now() + std::chrono::milliseconds(ms);
        while (at < keys.size() && Clock::now() < end) {
            ssize_t n = zant_.write_some(keys.data() + at, keys.size() - at);
            if (n < 0) break;
            at += size_t(n);
            pump(n == 0 ? 5 : 0);
        }
        return at;
    }
    ChildProcess& process() { return zant_; }

    std::string sent;
    ChildScreen model{25, 80};

  private:
    ChildProcess zant_;
};

class ZantOnPty : public ::testing::Test {
  protected:
    void SetUp() override {
        fs::create_directories(drive_);
        const support::ProcessResult made = support::run_process(
            VOCMAKE_BINARY, {WORDS_SOURCE, "WORDS.DIC"}, {.directory = drive_.string()});
        ASSERT_EQ(made.exit_code, 0) << made.output;
    }
    std::vector<std::string> zant(const std::vector<std::string>& command) {
        std::vector<std::string> argv = {ZANT_BINARY, "--drive", drive_.string(),
                                         (drive_ / "WORDS.DIC").string(), "--"};
        argv.insert(argv.end(), command.begin(), command.end());
        return argv;
    }
    support::TempFolder temp_;
    fs::path drive_ = fs::path(temp_.path()) / "drive";
};

const std::vector<std::string> kQuietEcho = {"sh", "-c", "stty raw -echo; exec cat"};

// The signals that the main loop takes through its descriptor are blocked in every thread (the
// mask is set before any thread starts): none reaches a thread that would let it end zant or be
// lost.
TEST_F(ZantOnPty, EveryThreadBlocksTheSignalsThatTheMainLoopTakes) {
    UsersTerminal t(zant(kQuietEcho));
    ASSERT_TRUE(t.until_row_has(1, "ZANT загружен"));
    int threads = 0;
    fs::path tasks = "/proc/" + std::to_string(t.process().pid()) + "/task";
    for (const fs::directory_entry& task : fs::directory_iterator(tasks)) {
        std::ifstream status(task.path() / "status");
        unsigned long long blocked = 0;
        for (std::string line; std::getline(status, line);)
            if (line.rfind("SigBlk:", 0) == 0) blocked = std::stoull(line.substr(7), nullptr, 16);
        for (int s : {SIGCHLD, SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGWINCH, SIGCONT})
            EXPECT_TRUE((blocked >> (s - 1)) & 1) << task.path() << ": signal " << s;
        ++threads;
    }
    EXPECT_GE(threads, 3); // the main loop, the writer to the terminal, the reader of the output
}

TEST_F(ZantOnPty, TheSpeakerToneReachesTheUserAsTheBell) {
    UsersTerminal t(zant(kQuietEcho));
    ASSERT_TRUE(t.until_row_has(1, "ZANT загружен"));
    t.send("\x1b ");
    ASSERT_TRUE(t.until_row_has(0, "ESC - Выход"));
    t.send("\x0c"); // ^L: the file-name prompt, where a space sounds the tone
    ASSERT_TRUE(t.until_row_has(14, "Загрузить словарь"));
    size_t before = t.sent.size();
    EXPECT_EQ(t.sent.find('\a'), std::string::npos);
    t.send(" ");
    EXPECT_TRUE(t.until_sent("\a", before));
}

TEST_F(ZantOnPty, TheProgramsBellReachesTheUser) {
    UsersTerminal t(zant({"sh", "-c", "sleep 0.3; printf 'ring\\a'; sleep 5"}));
    ASSERT_TRUE(t.until_row_has(2, "ring"));
    EXPECT_TRUE(t.until_sent("\a"));
}

TEST_F(ZantOnPty, AnEchoedKeySendsOnlyTheCellThatChanged) {
    UsersTerminal t(zant(kQuietEcho));
    ASSERT_TRUE(t.until_row_has(1, "ZANT загружен"));
    t.pump(300);
    size_t before = t.sent.size();
    t.send("q");
    ASSERT_TRUE(t.until_sent("q", before));
    t.pump(100);
    std::string change = t.sent.substr(before);
    // Hide the cursor, move, set the style, the character, move the cursor back, show it.
    EXPECT_LE(change.size(), 40u) << change;
    EXPECT_EQ(t.row(2).rfind("q", 0), 0u);
}

TEST_F(ZantOnPty, AProgramThatReadsNoKeysDoesNotHoldZant) {
    UsersTerminal t(zant({"sh", "-c",
                          "stty raw -echo; echo ready; sleep 1; echo tick-1; sleep 1; echo tick-2; "
                          "sleep 30"}));
    ASSERT_TRUE(t.until_row_has(2, "ready"));
    // Far more than the program's terminal holds unread.
    t.send_for(std::string(300000, 'a'), 4000);
    EXPECT_TRUE(t.until_row_has(4, "tick-2")) << t.row(3);
}

// A program that turns on button-event mouse tracking in the SGR form, focus events and bracketed
// paste, sets its title, and shows what it reads (ESC as ^[, bytes above 127 as M-).
const std::vector<std::string> kReportsShown = {
    "sh", "-c",
    "printf '\\033[?1002h\\033[?1006h\\033[?1004h\\033[?2004h\\033]2;my title \\320\\266\\007'; "
    "stty raw -echo; exec cat -v"};

TEST_F(ZantOnPty, WhatTheProgramAskedForTheUsersTerminalIsAskedForAndItsReportsPassOn) {
    UsersTerminal t(zant(kReportsShown));
    ASSERT_TRUE(t.until_sent("\x1b[?1002h\x1b[?1006h")) << t.sent;
    EXPECT_TRUE(t.until_sent("\x1b[?1004h"));
    EXPECT_TRUE(t.until_sent("\x1b[?2004h"));
    EXPECT_TRUE(t.until_sent("\x1b]2;my title \xD0\xB6\x1b\\"));
    t.pump(200);
    t.send("\x1b[<0;3;4M\x1b[<32;5;4M\x1b[I");
    EXPECT_TRUE(t.until_row_has(2, "^[[<0;3;4M^[[<32;5;4M^[[I")) << t.row(2);
    // A paste, bracketed as the program asked, with characters that CP866 lacks.
    t.send("\x1b[200~h\xC3\xA9\xE2\x82\xAC\r\x1b[201~");
    EXPECT_TRUE(t.until_row_has(2, "^[[200~hM-CM-)M-bM-^BM-,^M^[[201~")) << t.row(2);
}

TEST_F(ZantOnPty, TheClipboardFilesAndQueriesOfTheUsersTerminalStayOutOfReach) {
    UsersTerminal t(zant({"sh", "-c",
                          "printf '\\033]52;c;ZXZpbA==\\007\\033[c\\033[>q\\033]11;?\\007"
                          "\\033[21t\\033[6n\\033[5i\\033]1337;File=name=eA==:eA==\\007"
                          "\\033P+q544e\\033\\\\done'; sleep 5"}));
    ASSERT_TRUE(t.until_row_has(2, "done")) << t.row(2);
    for (const char* s : {"]52", "\x1b[c", "\x1b[>q", "]11", "[21t", "[6n", "[5i", "]1337", "P+q"})
        EXPECT_EQ(t.sent.find(s), std::string::npos) << s;
}

TEST_F(ZantOnPty, CharactersOutsideCp866ReachTheProgramUnchangedInTheirTurn) {
    UsersTerminal t(zant({"sh", "-c", "stty raw -echo; exec od -An -tx1 -w16 -v"}));
    ASSERT_TRUE(t.until_row_has(1, "ZANT загружен"));
    t.pump(300);
    // a, é, д (through the PC), €, Alt-ß, 😀, 16 bytes in all for one line of od.
    t.send("a\xC3\xA9\xD0\xB4\xE2\x82\xAC\x1b\xC3\x9F\xF0\x9F\x98\x80"
           "b");
    EXPECT_TRUE(t.until_row_has(2, "61 c3 a9 d0 b4 e2 82 ac 1b c3 9f f0 9f 98 80 62"))
        << t.row(1) << "\n"
        << t.row(2) << "\n"
        << t.row(3);
}

TEST_F(ZantOnPty, APasteReachesAProgramThatAskedForNoBracketsAsItWasPasted) {
    UsersTerminal t(zant({"sh", "-c", "stty raw -echo; exec cat -v"}));
    ASSERT_TRUE(t.until_sent("\x1b[?2004h")); // zant tells pastes from keys
    t.pump(300);
    t.send("\x1b[200~x\xE2\x82\xAC\x1b[A\x1b[201~y");
    EXPECT_TRUE(t.until_row_has(2, "xM-bM-^BM-,^[[Ay")) << t.row(2);
}

TEST_F(ZantOnPty, WhileTheWindowIsOpenPastesAndMouseReportsGoNowhere) {
    UsersTerminal t(zant(kReportsShown));
    ASSERT_TRUE(t.until_sent("\x1b[?2004h"));
    t.pump(200);
    t.send("\x1b ");
    ASSERT_TRUE(t.until_row_has(0, "ESC - Выход"));
    t.send("\x1b[200~lost\x1b[201~\x1b[<0;3;4M\x1b[<0;3;4m");
    t.pump(100);
    t.send("\x1b");
    ASSERT_TRUE(t.until([&] { return t.row(0).find("ESC - Выход") == std::string::npos; }));
    t.send("z");
    ASSERT_TRUE(t.until_row_has(2, "z"));
    t.pump(100);
    EXPECT_EQ(t.row(2).find("lost"), std::string::npos) << t.row(2);
    EXPECT_EQ(t.row(2).find("^["), std::string::npos) << t.row(2);
}

TEST_F(ZantOnPty, TodaysTerminalsKeysOpenAndDriveTheWindow) {
    UsersTerminal t(zant({"sh", "-c", "stty raw -echo; exec cat -v"}));
    ASSERT_TRUE(t.until_row_has(1, "ZANT загружен"));
    t.pump(300);
    t.send("\xC2\xA0"); // xterm's Alt-Space with its default settings
    ASSERT_TRUE(t.until_row_has(0, "ESC - Выход"));
    t.send("tre");
    ASSERT_TRUE(t.until_row_has(3, "tree"));
    t.send("\x1b[13;5u"); // Ctrl-Enter in kitty's protocol: the headword is typed
    EXPECT_TRUE(t.until_row_has(2, "tree")) << t.row(2);
    EXPECT_TRUE(t.until([&] { return t.row(0).find("ESC - Выход") == std::string::npos; }));
    t.send("\x1b[32;3u"); // Alt-Space in kitty's protocol, Esc in it too
    ASSERT_TRUE(t.until_row_has(0, "ESC - Выход"));
    t.send("\x1b[27u");
    EXPECT_TRUE(t.until([&] { return t.row(0).find("ESC - Выход") == std::string::npos; }));
}

TEST_F(ZantOnPty, TheReportsAndKeysAskedForAreTurnedOffWhenZantEnds) {
    UsersTerminal t(zant({"sh", "-c", "printf '\\033[?1000h'; sleep 0.3; exit 0"}));
    ASSERT_TRUE(t.until([&] { return t.process().poll_exit(); }));
    t.pump(100);
    size_t asked = t.sent.find("\x1b[>4;2m\x1b[>1u");
    size_t mouse = t.sent.find("\x1b[?1000h\x1b[?1006h");
    size_t ended = t.sent.find("\x1b[?1000l\x1b[?1006l\x1b[?2004l\x1b[>4m\x1b[<u");
    ASSERT_NE(asked, std::string::npos) << t.sent;
    ASSERT_NE(mouse, std::string::npos) << t.sent;
    ASSERT_NE(ended, std::string::npos) << t.sent;
    EXPECT_LT(asked, mouse);
    EXPECT_LT(mouse, ended);
}

TEST_F(ZantOnPty, APasteIntoAProgramThatReadsNothingWaitsInTheTerminalNotInZant) {
    UsersTerminal t(zant({"sh", "-c",
                          "stty raw -echo; echo ready; sleep 1; echo tick-1; sleep 1; echo tick-2; "
                          "sleep 30"}));
    ASSERT_TRUE(t.until_row_has(2, "ready"));
    std::string paste = "\x1b[200~" + std::string(4 << 20, 'p') + "\x1b[201~";
    size_t taken = t.send_for(paste, 1500);
    EXPECT_LT(taken, size_t(1) << 20) << "zant kept reading what the program does not take";
    EXPECT_TRUE(t.until_row_has(4, "tick-2")) << t.row(3);
}

TEST_F(ZantOnPty, TheProgramsLastScreenStaysOnTheNormalScreenWithTheCursorBelowIt) {
    UsersTerminal t(zant({"sh", "-c", "echo inner; sleep 0.3; exit 4"}));
    ASSERT_TRUE(t.until([&] { return t.process().poll_exit(); }));
    t.pump(100);
    EXPECT_EQ(t.process().exit_code(), 4);
    EXPECT_EQ(t.sent.find("\x1b[?1049"), std::string::npos) << "no alternate screen";
    EXPECT_EQ(t.row(2).rfind("inner ", 0), 0u) << t.row(2);
    CursorState cursor = t.model.cursor();
    EXPECT_EQ(cursor.row, 3);
    EXPECT_EQ(cursor.column, 0);
    EXPECT_TRUE(cursor.visible);
}

TEST_F(ZantOnPty, LinesScrolledOffTheProgramsScreenReachTheTerminalsScrollbackInOrder) {
    // Slowly and in one burst: lines that were drawn before they scrolled off, and lines that
    // never were.
    for (const char* program : {"for i in $(seq 1 60); do echo $i; sleep 0.01; done; sleep 0.5",
                                "seq 1 3000; sleep 0.5"}) {
        UsersTerminal t(zant({"sh", "-c", program}));
        std::vector<std::string> scrollback;
        t.model.on_scrolled_off([&](const VTermScreenCell* cells, int columns) {
            std::string line;
            for (int c = 0; c < columns && cells[c].chars[0]; ++c)
                append_utf8(line, cells[c].chars[0]);
            line.erase(line.find_last_not_of(' ') + 1);
            scrollback.push_back(line);
        });
        ASSERT_TRUE(t.until([&] { return t.process().poll_exit(); }, 20000));
        t.pump(100);
        std::vector<std::string> lines = scrollback;
        for (int r = 0; r < 25; ++r) {
            std::string row = t.row(r);
            row.erase(row.find_last_not_of(' ') + 1);
            lines.push_back(row);
        }
        // What was on the terminal before zant went up first; then the start-up message.
        auto first = std::find(lines.begin(), lines.end(), "1");
        ASSERT_NE(first, lines.end());
        ASSERT_GE(first - lines.begin(), 2);
        EXPECT_EQ(first[-1].rfind("ZANT загружен", 0), 0u) << first[-1];
        int last = std::string(program).find("3000") != std::string::npos ? 3000 : 60;
        for (int n = 1; n <= last; ++n)
            ASSERT_EQ(first[n - 1], std::to_string(n)) << program;
    }
}

} // namespace
} // namespace terminal::testing
