// zant on a pseudo-terminal that the test plays as the user's terminal, where the bytes zant sends
// are seen as they are: the bell, how little is sent for a change, a program that reads no keys,
// and the sequences that take and give back the user's screen.
#include "apps/terminal/child_process.h"
#include "apps/terminal/child_screen.h"
#include "apps/terminal/screen_charset.h"
#include "tests/support/process.h"
#include "tests/support/temp_folder.h"
#include "tmux_driver.h"
#include "users_terminal.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <fstream>
#include <poll.h>
#include <sstream>
#include <termios.h>
#include <thread>

namespace terminal::testing {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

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

TEST_F(ZantOnPty, ADumbTerminalAndAMissingDictionaryAreRefusedBeforeTheProgramStarts) {
    const std::vector<std::string> ran = {"sh", "-c", "echo RAN"};
    std::vector<std::string> nosuch = {ZANT_BINARY, "--drive", drive_.string(), "nosuch", "--"};
    nosuch.insert(nosuch.end(), ran.begin(), ran.end());
    const struct {
        std::vector<std::string> argv;
        const char* term;
        std::string message;
    } cases[] = {
        {zant(ran), "dumb", "zant: needs a terminal that moves its cursor, and TERM is dumb"},
        {zant(ran), "", "zant: needs a terminal that moves its cursor, and TERM is not set"},
        {nosuch, "xterm", "zant: no dictionary nosuch: looked for nosuch and nosuch.DIC in "},
    };
    for (const auto& c : cases) {
        UsersTerminal user(c.argv, 80, 25, c.term);
        EXPECT_TRUE(user.until([&] { return user.process().poll_exit(); })) << c.message;
        user.pump(0);
        EXPECT_EQ(user.process().exit_code(), 1) << c.message;
        EXPECT_NE(user.sent.find(c.message), std::string::npos) << user.sent;
        EXPECT_EQ(user.sent.find("RAN"), std::string::npos) << user.sent;
        EXPECT_EQ(user.sent.find("ZANT"), std::string::npos) << user.sent;
    }
}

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

TEST_F(ZantOnPty, AFatalSignalGivesTheTerminalBackBeforeItEndsZant) {
    // No core file: the signal comes from the test.
    std::vector<std::string> argv = {"sh", "-c", "ulimit -c 0; exec \"$0\" \"$@\""};
    for (const std::string& a : zant({"sh", "-c", "printf '\\033[?1002h\\033[?1004h'; exec cat"}))
        argv.push_back(a);
    UsersTerminal t(argv);
    ASSERT_TRUE(t.until_sent("\x1b[?1002h\x1b[?1006h"));
    ASSERT_TRUE(t.until_row_has(1, "ZANT загружен"));
    termios raw{};
    ASSERT_EQ(tcgetattr(t.process().master(), &raw), 0);
    EXPECT_FALSE(raw.c_lflag & ICANON);
    size_t before = t.sent.size();
    kill(t.process().pid(), SIGSEGV);
    ASSERT_TRUE(t.until([&] { return t.process().poll_exit(); }));
    t.pump(100);
    EXPECT_EQ(t.process().exit_code(), 128 + SIGSEGV);
    EXPECT_EQ(t.sent.substr(before),
              "\x18\x1b[?1000l\x1b[?1006l\x1b[?1004l\x1b[?2004l\x1b[?1002l\x1b[?1006l"
              "\x1b[?1003l\x1b[?1006l\x1b[>4m\x1b[<u\x1b[0m\x1b[?25h");
    termios given_back{};
    ASSERT_EQ(tcgetattr(t.process().master(), &given_back), 0);
    EXPECT_TRUE(given_back.c_lflag & ICANON);
    EXPECT_TRUE(given_back.c_lflag & ECHO);
}

// A terminal that keeps its side open but reads no more: zant's writes to it wait, and yet a
// hang-up or a SIGTERM ends it at once (within a second; the test allows for a loaded machine).
TEST_F(ZantOnPty, ZantEndsOnASignalWhileTheTerminalReadsNothing) {
    for (int signal : {SIGHUP, SIGTERM}) {
        UsersTerminal t(
            zant({"sh", "-c", "while :; do echo 'a line of output that goes on'; done"}));
        ASSERT_TRUE(t.until_row_has(1, "ZANT загружен"));
        // Not read from here on: the terminal's buffer fills and zant's writer waits.
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        kill(t.process().pid(), signal);
        auto sent = Clock::now();
        while (!t.process().poll_exit() && Clock::now() - sent < std::chrono::seconds(5))
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        ASSERT_TRUE(t.process().exited()) << "signal " << signal;
        EXPECT_LT(Clock::now() - sent, std::chrono::milliseconds(2000)) << "signal " << signal;
        EXPECT_EQ(t.process().exit_code(), 128 + signal);
    }
}

// Lines of Russian and English words, as a person pastes them (lines end in CR, which the
// program's terminal turns into LF); the text as it reaches the file.
std::string mixed_text(size_t bytes, std::string& as_read) {
    const std::vector<std::string> words = {"словарь", "dictionary", "перевод", "the",
                                            "ёжик",    "программа",  "word",    "Щука",
                                            "and",     "экран",      "ZANT"};
    std::string text;
    unsigned seed = 1;
    size_t line = 0;
    while (text.size() < bytes) {
        seed = seed * 1103515245u + 12345u;
        const std::string& w = words[(seed >> 16) % words.size()];
        text += w;
        as_read += w;
        line += w.size() + 1;
        bool end = line > 60 + (seed >> 8) % 60;
        text += end ? '\r' : ' ';
        as_read += end ? '\n' : ' ';
        if (end) line = 0;
    }
    text += '\r';
    as_read += '\n';
    return text;
}

std::string file_text(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// A paste (bracketed, as zant asks the terminal for), and text typed without brackets, as a
// terminal sends it in pieces that cut characters: every byte reaches the program.
TEST_F(ZantOnPty, APasteAndTypedTextReachTheProgramByteForByte) {
    struct Case {
        size_t bytes;
        const char *start, *end;
    } cases[] = {{5 << 20, "\x1b[200~", "\x1b[201~"}, {64 << 10, "", ""}};
    for (const Case& c : cases) {
        const fs::path file = fs::path(temp_.path()) / "pasted.txt";
        UsersTerminal t(zant({"sh", "-c", "cat > '" + file.string() + "'"}));
        ASSERT_TRUE(t.until_row_has(1, "ZANT загружен"));
        std::string expected;
        const std::string paste = c.start + mixed_text(c.bytes, expected) + c.end;
        ASSERT_EQ(t.send_for(paste, 120000), paste.size());
        ASSERT_TRUE(t.until([&] { return fs::file_size(file) >= expected.size(); }, 60000))
            << fs::file_size(file) << " of " << expected.size();
        t.pump(300);
        const std::string got = file_text(file);
        t.send("\x04");
        EXPECT_TRUE(t.until([&] { return t.process().poll_exit(); }));
        ASSERT_EQ(got.size(), expected.size());
        EXPECT_TRUE(got == expected)
            << "first difference at "
            << std::mismatch(got.begin(), got.end(), expected.begin()).first - got.begin();
    }
}

} // namespace
} // namespace terminal::testing
