// zant itself, the built program, driven in tmux at 80x25 as a person would use it: a shell under
// it, ZANT popped up over the shell's words with Alt-Space, and the terminal afterwards.
#include "tests/support/process.h"
#include "tests/support/temp_folder.h"
#include "tmux_driver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <fstream>
#include <sstream>
#include <thread>

namespace terminal::testing {
namespace {

namespace fs = std::filesystem;

const char kLoaded[] = "ZANT загружен, для вызова нажмите Alt-пробел.";
const char kTopLine[] = "ESC - Выход  ^D - Удалить из памяти";
// The picked word follows straight after the final space, so the tests append it to this string to
// check which word was taken from the screen.
const char kF6Prompt[] = "F6 - Сохранить слово : ";

// Binary mode keeps the CR LF that the notes test compares. A file that does not exist reads as an
// empty string, so a comparison with expected text fails instead of throwing.
std::string read_file(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class ZantInTmux : public ::testing::Test {
  protected:
    explicit ZantInTmux(int columns = 80, int rows = 25) : tmux_(root_, columns, rows) {}

    void SetUp() override {
        fs::create_directories(drive_);
        // VocMake runs inside the drive folder, so the bare output name WORDS.DIC lands where zant
        // will see drive C:.
        const support::ProcessResult made = support::run_process(
            VOCMAKE_BINARY, {WORDS_SOURCE, "WORDS.DIC"}, {.directory = drive_.string()});
        ASSERT_EQ(made.exit_code, 0) << "VocMake could not build the sample dictionary";
        ASSERT_TRUE(fs::exists(drive_ / "WORDS.DIC"));
    }

    // zant over bash with a plain prompt, drive C: in the test's folder, with the sample
    // dictionary there unless another is named.
    std::string zant(const std::string& options = "",
                     const std::string& command = "bash --norc --noprofile",
                     const std::string& dictionary = "") {
        return "env HOME=" + shell_quoted(root_.string()) +
               " PS1='$ ' INPUTRC=/dev/null HISTFILE=/dev/null " + shell_quoted(ZANT_BINARY) +
               " --drive " + shell_quoted(drive_.string()) + " " + options + " " +
               shell_quoted(dictionary.empty() ? (drive_ / "WORDS.DIC").string() : dictionary) +
               " -- " + command;
    }

    // Starts a command line that runs zant over bash and waits for the prompt below ZANT's
    // start-up message.
    void start(const std::string& shell_command) {
        tmux_.start(shell_command);
        ASSERT_TRUE(tmux_.shows(std::string(kLoaded) + "\n$"));
    }
    void start_zant(const std::string& options = "") { start(zant(options)); }

    // Types a command line (without Enter) and waits until the shell shows it (capture-pane
    // leaves out the spaces at the end of a row).
    void command_line(const std::string& text) {
        tmux_.type(text);
        std::string shown = "$ " + text;
        shown.erase(shown.find_last_not_of(' ') + 1);
        ASSERT_TRUE(tmux_.shows(shown));
    }

    // ZANT's window is open: its top line heads the screen.
    ::testing::AssertionResult window_open(int timeout_ms = 10000) {
        if (tmux_.wait_for([](const std::string& s) { return s.rfind(kTopLine, 0) == 0; },
                           timeout_ms))
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "ZANT's window is not open:\n" << tmux_.screen();
    }
    // Alt-Space, and the window opens.
    ::testing::AssertionResult open_window(int timeout_ms = 10000) {
        tmux_.keys({"M-Space"});
        return window_open(timeout_ms);
    }
    // Alt-Space over `word` on the screen: the window with the word on its F6 line.
    ::testing::AssertionResult open_window_over(const std::string& word) {
        tmux_.keys({"M-Space"});
        return tmux_.shows(kF6Prompt + word);
    }

    // The order of these members matters: root_ is taken from temp_, drive_ from root_, and the
    // constructor hands root_ to tmux_. Destruction runs the other way, so tmux_ goes before the
    // folder it was given.
    support::TempFolder temp_;
    fs::path root_ = temp_.path();
    fs::path drive_ = root_ / "drive";
    TmuxDriver tmux_;
};

TEST_F(ZantInTmux, TheStartUpMessageComesBeforeTheProgramsFirstScreen) {
    start_zant();
    std::vector<std::string> rows = tmux_.rows();
    ASSERT_GE(rows.size(), 3u);
    EXPECT_EQ(rows[0].rfind("ZANT 3.2", 0), 0u) << tmux_.screen();
    EXPECT_EQ(rows[1], kLoaded);
    EXPECT_EQ(rows[2], "$");
}

TEST_F(ZantInTmux, AltSpaceOverAWordShowsItsEntryAndEscRestoresTheScreenExactly) {
    start_zant();
    tmux_.type("seq 30 | sed 's/^/line /'\n");
    ASSERT_TRUE(tmux_.shows("line 30\n$"));
    command_line("echo house");
    std::string before = tmux_.screen(true);
    std::vector<std::string> rows_before = tmux_.rows();

    ASSERT_TRUE(open_window());
    ASSERT_TRUE(tmux_.shows(kF6Prompt + std::string("house")));
    std::vector<std::string> rows = tmux_.rows();
    bool entry_shown = false;
    for (int r = 2; r <= 12; ++r)
        entry_shown = entry_shown || (rows[r].find("house") != std::string::npos &&
                                      rows[r].find("дом, здание; жилище") != std::string::npos);
    EXPECT_TRUE(entry_shown) << tmux_.screen();
    for (size_t r = 15; r < rows.size(); ++r)
        EXPECT_EQ(rows[r], rows_before[r]) << "row " << r << " is below the window";

    tmux_.keys({"Escape"});
    EXPECT_TRUE(tmux_.shows_again(before));
}

TEST_F(ZantInTmux, ASearchTypedInTheWindowFindsTheWord) {
    start_zant();
    command_line("echo ");
    ASSERT_TRUE(open_window());
    tmux_.type("wat");
    EXPECT_TRUE(tmux_.wait_for([](const std::string& s) {
        for (const std::string& row : lines_of(s))
            if (row.find("water") != std::string::npos && row.find("вода") != std::string::npos)
                return true;
        return false;
    })) << tmux_.screen();
}

TEST_F(ZantInTmux, CtrlEnterTypesTheHeadwordIntoTheShellsCommandLine) {
    start_zant();
    command_line("echo ");
    ASSERT_TRUE(open_window());
    tmux_.type("tre");
    ASSERT_TRUE(tmux_.shows("дерево"));
    tmux_.keys({"C-j"}); // Ctrl-J: the terminal's Ctrl-Enter
    ASSERT_TRUE(tmux_.shows("$ echo tree"));
    EXPECT_NE(tmux_.screen().rfind(kTopLine, 0), 0u) << "the window has closed";
    tmux_.keys({"Enter"});
    EXPECT_TRUE(tmux_.shows("$ echo tree\ntree\n$"));
}

TEST_F(ZantInTmux, CtrlEnterInTheTranslationPanelTypesTheTranslationInCyrillic) {
    start_zant();
    command_line("echo ");
    ASSERT_TRUE(open_window());
    tmux_.type("tre");
    ASSERT_TRUE(tmux_.shows("дерево"));
    tmux_.keys({"Tab"});
    tmux_.keys({"C-j"});
    ASSERT_TRUE(tmux_.shows("$ echo дерево"));
    tmux_.keys({"Enter"});
    EXPECT_TRUE(tmux_.shows("$ echo дерево\nдерево\n$"));
}

TEST_F(ZantInTmux, ADictionaryNamedWithoutAFolderIsFoundOnDriveC) {
    start("cd " + shell_quoted(root_.string()) + " && " +
          zant("", "bash --norc --noprofile", "words.dic"));
    command_line("echo water");
    tmux_.keys({"M-Space"});
    EXPECT_TRUE(tmux_.shows("вода"));
}

TEST_F(ZantInTmux, CtrlLLoadsADictionaryByItsDosNameOnTheFurtherDrive) {
    // The dictionary of the command line lies in a folder of its own, which becomes drive D:.
    fs::path dicts = root_ / "dicts";
    fs::create_directories(dicts);
    fs::copy_file(drive_ / "WORDS.DIC", dicts / "Words.dic");
    // "zebra" and "зебра" in CP866, as VocMake reads its source.
    std::ofstream(root_ / "small.txt", std::ios::binary) << "zebra\r\n\xA7\xA5\xA1\xE0\xA0\r\n";
    const support::ProcessResult made = support::run_process(
        VOCMAKE_BINARY, {"../small.txt", "SMALL.DIC"}, {.directory = dicts.string()});
    ASSERT_EQ(made.exit_code, 0) << made.output;
    start(zant("", "bash --norc --noprofile", (dicts / "Words.dic").string()));
    command_line("echo ");
    tmux_.keys({"M-Space"});
    ASSERT_TRUE(tmux_.shows("неопределённый")); // Words.dic, on D:
    tmux_.keys({"C-l"});
    ASSERT_TRUE(tmux_.shows("D:\\WORDS.DIC"));
    tmux_.type("D:\\SMALL.DIC");
    tmux_.keys({"Enter"});
    EXPECT_TRUE(tmux_.shows("зебра"));
}

TEST_F(ZantInTmux, F6WritesThePickedWordToNotesOnDriveC) {
    start_zant();
    command_line("echo Water");
    ASSERT_TRUE(open_window_over("Water"));
    tmux_.keys({"F6"});
    ASSERT_TRUE(tmux_.wait_for(
        [](const std::string& s) { return s.find(kF6Prompt) == std::string::npos; }));
    tmux_.keys({"Escape"});
    ASSERT_TRUE(tmux_.shows("$ echo Water"));
    EXPECT_EQ(read_file(drive_ / "NOTES"), "Water\r\n");
}

TEST_F(ZantInTmux, CtrlDRemovesZantAndAltSpaceThenReachesTheShell) {
    start_zant();
    command_line("echo ");
    std::string before = tmux_.screen(true);
    ASSERT_TRUE(open_window());
    tmux_.keys({"C-d"});
    ASSERT_TRUE(tmux_.shows_again(before));
    tmux_.keys({"C-u"});
    tmux_.type("cat -v\n");
    ASSERT_TRUE(tmux_.shows("$ cat -v\n"));
    tmux_.keys({"M-Space", "Enter"});
    ASSERT_TRUE(tmux_.shows("\n^[\n"));
    EXPECT_NE(tmux_.screen().rfind(kTopLine, 0), 0u);
}

// Every row of the screen is the line that `yes` writes, but the cursor's row at the foot, which
// holds the next line begun or nothing yet: `yes` writes whole lines, so the cursor mostly stands
// on an empty row, and a screen of 25 full rows is caught rarely, and more rarely the busier the
// machine.
bool flooded(const std::string& screen) {
    std::vector<std::string> rows = lines_of(screen);
    if (rows.size() < 25) return false;
    return std::all_of(rows.begin(), rows.begin() + 24,
                       [](const std::string& r) { return r == "flood"; }) &&
           std::string_view("flood").starts_with(rows[24]);
}

// The shell's prompt back at the foot after Ctrl-C, the "^C" echoed on the row above it. The
// interrupt throws away the output still waiting in the pseudo-terminal, which may end anywhere in
// a line, even between its CR and LF: the "^C" then stands after part of a line, or over the start
// of a whole one.
bool interrupted_to_prompt(const std::string& screen) {
    std::vector<std::string> rows = lines_of(screen);
    return rows.size() >= 2 && rows.back() == "$" &&
           rows[rows.size() - 2].find("^C") != std::string::npos;
}

// No amount of output holds a key back: the key is read before the next slice of output.
constexpr int kKeyDuringFloodMs = 1000;

TEST_F(ZantInTmux, CtrlCEndsAProgramThatFloodsItsOutputWithinASecond) {
    start_zant();
    tmux_.type("yes flood\n");
    ASSERT_TRUE(tmux_.wait_for(flooded)) << tmux_.screen();
    tmux_.keys({"C-c"});
    EXPECT_TRUE(tmux_.wait_for(interrupted_to_prompt, kKeyDuringFloodMs)) << tmux_.screen();
}

TEST_F(ZantInTmux, AltSpaceDuringAFloodOpensTheWindowWithinASecondAndEscGivesTheScreenBack) {
    start_zant();
    tmux_.type("yes flood\n");
    ASSERT_TRUE(tmux_.wait_for(flooded)) << tmux_.screen();
    ASSERT_TRUE(open_window(kKeyDuringFloodMs));
    tmux_.keys({"Escape"});
    ASSERT_TRUE(tmux_.wait_for(flooded)) << tmux_.screen();
    tmux_.keys({"C-c"});
    EXPECT_TRUE(tmux_.wait_for(interrupted_to_prompt)) << tmux_.screen();
}

TEST_F(ZantInTmux, APasteIntoTheShellWaitsForEnterAsItDoesWithoutZant) {
    start_zant();
    tmux_.paste("echo one\necho two\n");
    // Had the shell run the first line at once, its output would stand before the second line.
    ASSERT_TRUE(tmux_.shows("echo two"));
    EXPECT_NE(tmux_.screen().find("$ echo one\necho two"), std::string::npos) << tmux_.screen();
    tmux_.keys({"Enter"});
    EXPECT_TRUE(tmux_.shows("one\ntwo\n$"));
}

TEST_F(ZantInTmux, TheHotkeyOptionStandsForAltSpace) {
    start_zant("--hotkey F12");
    command_line("echo house");
    tmux_.keys({"F12"});
    ASSERT_TRUE(window_open());
    EXPECT_TRUE(tmux_.shows(kF6Prompt + std::string("house")));
}

TEST_F(ZantInTmux, AFullScreenProgramAndTheShellAfterIt) {
    std::ofstream(root_ / "text") << "the house by the sea\nsecond line\n";
    start_zant();
    command_line("echo before less");
    tmux_.keys({"Enter"});
    ASSERT_TRUE(tmux_.shows("before less\n$"));
    std::string shell_screen = tmux_.screen(true);
    tmux_.type("less " + (root_ / "text").string() + "\n");
    ASSERT_TRUE(tmux_.shows("second line"));
    std::string less_screen = tmux_.screen(true);
    ASSERT_TRUE(open_window());
    tmux_.keys({"Escape"});
    ASSERT_TRUE(tmux_.shows_again(less_screen));
    tmux_.keys({"q"});
    EXPECT_TRUE(tmux_.wait_for(
        [&](const std::string& s) {
            return s.find("before less\n$ less ") != std::string::npos &&
                   s.find("second line") == std::string::npos;
        },
        10000))
        << tmux_.screen();
}

// The outer shell in the pane runs zant; afterwards its screen, its terminal modes and $? tell
// how zant left.
class ZantLeaving : public ZantInTmux {
  protected:
    void SetUp() override {
        ZantInTmux::SetUp();
        if (HasFatalFailure()) return;
        tmux_.start("env PS1='> ' INPUTRC=/dev/null HISTFILE=/dev/null bash --norc --noprofile");
        ASSERT_TRUE(tmux_.shows(">"));
        tmux_.type("stty -a > " + (root_ / "before").string() + "; echo outer text\n");
        ASSERT_TRUE(tmux_.shows("outer text\n>"));
        outer_ = tmux_.screen(true);
    }

    // Runs `command` from the outer shell through a script that leaves its pid in a file; waits
    // for ZANT's message.
    void run_zant(const std::string& command) {
        fs::path script = root_ / "run.sh";
        std::ofstream(script) << "echo $$ > " << shell_quoted((root_ / "pid").string()) << "\nexec "
                              << command << "\n";
        tmux_.type("sh " + script.string() + "\n");
        ASSERT_TRUE(tmux_.shows(kLoaded));
    }

    // Valid once run_zant has returned: the script writes the file before it starts zant, whose
    // message run_zant waits for. On an empty file std::stol would throw.
    pid_t zant_pid() { return pid_t(std::stol(read_file(root_ / "pid"))); }

    // After zant: the outer shell's text in the terminal's history, then what zant's program
    // left on the screen (`inner`, when given), then the exit code; the modes as they were.
    void expect_restored_with(int code, const std::string& inner = "") {
        // The outer shell's prompt again, after what it says of how its job ended.
        ASSERT_TRUE(tmux_.wait_for([&](const std::string&) {
            std::string all = tmux_.history();
            size_t ran = all.rfind("run.sh\n");
            if (ran == std::string::npos) return false;
            std::string after = all.substr(ran + 7);
            return after.rfind(">", 0) == 0 || after.find("\n>") != std::string::npos;
        })) << "zant has not ended:\n"
            << tmux_.screen();
        tmux_.type("echo rc=$?; stty -a > " + (root_ / "after").string() + "\n");
        std::string rc = "rc=" + std::to_string(code);
        ASSERT_TRUE(tmux_.shows(rc + "\n>"));
        std::string all = tmux_.history();
        size_t outer = all.rfind("outer text"), shown = all.rfind(inner), ended = all.rfind(rc);
        ASSERT_NE(outer, std::string::npos) << all;
        ASSERT_NE(shown, std::string::npos) << all;
        EXPECT_LT(outer, shown) << all;
        EXPECT_LT(shown, ended) << all;
        EXPECT_NE(tmux_.screen().find(inner), std::string::npos) << "still on the screen";
        EXPECT_EQ(read_file(root_ / "before"), read_file(root_ / "after"));
    }

    std::string outer_;
};

TEST_F(ZantLeaving, TheCommandsExitEndsZantWithItsCodeAndTheTerminalRestored) {
    run_zant(zant("", "bash --norc --noprofile"));
    tmux_.type("echo inner\n");
    ASSERT_TRUE(tmux_.shows("inner\n$"));
    tmux_.type("exit 3\n");
    expect_restored_with(3, "inner\n$ exit 3");
}

TEST_F(ZantLeaving, AProgramKilledByASignalEndsZantWithTheShellsCode) {
    // The single quotes survive into run.sh, so $$ is expanded by the inner sh, which kills itself
    // and not zant. SIGKILL is 9, so the code expected is 137.
    run_zant(zant("", "sh -c 'echo inner; sleep 0.5; kill -KILL $$'"));
    expect_restored_with(128 + SIGKILL, "inner");
}

TEST_F(ZantLeaving, StoppedAndContinuedZantDrawsItsScreenAgain) {
    run_zant(zant());
    tmux_.type("echo inner\n");
    ASSERT_TRUE(tmux_.shows("inner\n$"));
    ASSERT_EQ(kill(zant_pid(), SIGSTOP), 0);
    ASSERT_TRUE(tmux_.shows("Stopped"));
    tmux_.type("fg\n");
    ASSERT_TRUE(tmux_.wait_for([](const std::string& s) {
        return s.find("inner\n$") != std::string::npos && s.find("Stopped") == std::string::npos;
    })) << tmux_.screen();
    tmux_.type("echo again\n");
    ASSERT_TRUE(tmux_.shows("again\n$"));
    tmux_.type("exit\n");
    expect_restored_with(0, "again\n$ exit");
}

TEST_F(ZantLeaving, SigtermAndSighupRestoreTheTerminal) {
    for (int signal : {SIGTERM, SIGHUP}) {
        run_zant(zant());
        tmux_.type("echo inner\n");
        ASSERT_TRUE(tmux_.shows("inner\n$"));
        ASSERT_EQ(kill(zant_pid(), signal), 0);
        expect_restored_with(128 + signal, "inner\n$");
        tmux_.type("clear; echo outer text\n");
        ASSERT_TRUE(tmux_.shows("outer text\n>"));
        outer_ = tmux_.screen(true);
    }
}

TEST_F(ZantLeaving, EndedWithTheWindowOpenZantLeavesTheProgramsScreenWithoutIt) {
    run_zant(zant());
    tmux_.type("echo inner\n");
    ASSERT_TRUE(tmux_.shows("inner\n$"));
    tmux_.keys({"M-Space"});
    ASSERT_TRUE(tmux_.shows(kTopLine));
    ASSERT_EQ(kill(zant_pid(), SIGTERM), 0);
    expect_restored_with(128 + SIGTERM, "inner\n$");
    EXPECT_EQ(tmux_.history().find(kTopLine), std::string::npos) << tmux_.history();
}

TEST_F(ZantLeaving, ZantsOwnLastMessageStaysOnTheScreen) {
    run_zant(zant("", "nosuchcmd"));
    // 127 is the code shells give for a command that was not found.
    expect_restored_with(127, "zant: cannot run nosuchcmd: No such file or directory");
}

TEST_F(ZantInTmux, ATerminalSmallerThan80x24GetsAMessage) {
    fs::create_directories(root_ / "small");
    TmuxDriver narrow(root_ / "small", 80, 23);
    narrow.start(zant() + "; echo rc=$?; sleep 60");
    EXPECT_TRUE(narrow.shows("at least 80 columns and 24 rows"));
    EXPECT_TRUE(narrow.shows("rc=1"));
}

TEST_F(ZantInTmux, TheStartScriptSaysBeforeItBuildsThatTheTerminalIsTooSmall) {
    fs::create_directories(root_ / "small");
    TmuxDriver narrow(root_ / "small", 100, 23);
    narrow.start(shell_quoted(START_SCRIPT) + "; echo rc=$?; sleep 60");
    EXPECT_TRUE(narrow.shows("rc=1"));
    std::string screen = narrow.screen();
    EXPECT_EQ(screen.rfind("start: zant needs a terminal of at least 80 columns and 24 rows", 0),
              0u)
        << screen;
    EXPECT_EQ(screen.find("building"), std::string::npos) << screen;
}

TEST_F(ZantInTmux, ShrinkingTheTerminalShowsAMessageUntilItIsLargeEnoughAgain) {
    start_zant();
    command_line("echo still here");
    tmux_.resize(60, 20);
    ASSERT_TRUE(tmux_.shows("zant needs a terminal of at least 80 columns and 24 rows."));
    tmux_.keys({"M-Space"}); // opens nothing while the message shows
    tmux_.resize(80, 24);
    EXPECT_TRUE(tmux_.shows("$ echo still here"));
    EXPECT_TRUE(tmux_.wait_for(
        [](const std::string& s) { return s.find("needs a terminal") == std::string::npos; }));
    EXPECT_EQ(tmux_.screen().find(kTopLine), std::string::npos) << tmux_.screen();
}

struct TerminalSize {
    int columns, rows;
};

// The column at which `text` starts in a row of the screen, counted in characters; -1 when the
// row does not hold it.
int column_of(const std::string& row, const std::string& text) {
    size_t at = row.find(text);
    if (at == std::string::npos) return -1;
    int column = 0;
    // Bytes of the form 10xxxxxx continue a UTF-8 character and are not counted. In "дом X" the X
    // is at byte 7 but in column 4.
    for (size_t i = 0; i < at; ++i)
        column += (static_cast<unsigned char>(row[i]) & 0xC0) != 0x80;
    return column;
}

// Runs each TEST_P once per size listed at the end. GoogleTest sets the parameter before it builds
// the fixture, so GetParam can be used in the constructor.
class ZantAtSize : public ZantInTmux, public ::testing::WithParamInterface<TerminalSize> {
  protected:
    ZantAtSize() : ZantInTmux(GetParam().columns, GetParam().rows) {}

    // The row and column of ZANT's top line; {-1, -1} when the window is not shown.
    std::pair<int, int> window_at() {
        std::vector<std::string> rows = tmux_.rows();
        for (int r = 0; r < int(rows.size()); ++r)
            if (int c = column_of(rows[size_t(r)], kTopLine); c >= 0) return {r, c};
        return {-1, -1};
    }
};

TEST_P(ZantAtSize, TheShellHasTheWholeTerminalAndTheWindowOpensAtTheCursorsWord) {
    const auto [columns, rows] = GetParam();
    start_zant();
    command_line("tput cols; tput lines");
    tmux_.keys({"Enter"});
    ASSERT_TRUE(tmux_.shows(std::to_string(columns) + "\n" + std::to_string(rows) + "\n$"));
    // The cursor in column 150 of the command line, just after the word, which wraps in a
    // narrower terminal.
    const int cursor = 150;
    std::string line = "echo" + std::string(size_t(cursor - 2 - 4 - 5), ' ') + "house";
    tmux_.type(line);
    ASSERT_TRUE(tmux_.shows("house"));
    std::string before = tmux_.screen(true);

    ASSERT_TRUE(open_window_over("house"));
    ASSERT_TRUE(tmux_.shows("дом, здание; жилище"));
    int cursor_column = cursor % columns;
    int expected_left = cursor_column < 80 ? 0 : std::min(cursor_column - 40, columns - 80);
    EXPECT_EQ(window_at().second, expected_left) << tmux_.screen();

    tmux_.keys({"Escape"});
    ASSERT_TRUE(tmux_.shows_again(before));

    // A resize while the window is open: the window stays whole, the shell is told.
    ASSERT_TRUE(open_window_over("house"));
    int new_columns = columns > 100 ? columns - 30 : columns + 10, new_rows = rows + 3;
    tmux_.resize(new_columns, new_rows);
    ASSERT_TRUE(tmux_.wait_for([&](const std::string&) {
        auto [r, c] = window_at();
        return r >= 0 && c + 80 <= new_columns && int(tmux_.rows().size()) == new_rows;
    })) << tmux_.screen();
    EXPECT_TRUE(tmux_.shows(kF6Prompt + std::string("house")));
    tmux_.keys({"Escape"});
    ASSERT_TRUE(tmux_.wait_for([&](const std::string&) { return window_at().first < 0; }))
        << tmux_.screen();
    tmux_.keys({"C-u"});
    command_line("tput cols");
    tmux_.keys({"Enter"});
    EXPECT_TRUE(tmux_.shows("tput cols\n" + std::to_string(new_columns) + "\n$"));
}

TEST_P(ZantAtSize, ScrolledLinesReachTheTerminalsHistoryAndAFullScreenProgramLeavesNone) {
    std::ofstream(root_ / "text") << "vim-line-1\nvim-line-2\n";
    start_zant();
    command_line("seq 1 200");
    tmux_.keys({"Enter"});
    ASSERT_TRUE(tmux_.shows("200\n$"));
    std::string all = tmux_.history();
    size_t at = all.find("\n1\n");
    ASSERT_NE(at, std::string::npos) << all;
    std::string expected;
    for (int n = 1; n <= 200; ++n)
        expected += std::to_string(n) + "\n";
    EXPECT_EQ(all.substr(at + 1, expected.size()), expected);
    // Now at the foot of a full screen: most of these lines scroll off unseen (within tmux's
    // history of 2000 lines).
    command_line("seq 201 1500");
    tmux_.keys({"Enter"});
    ASSERT_TRUE(tmux_.shows("1500\n$"));
    all = tmux_.history();
    at = all.find("\n201\n");
    ASSERT_NE(at, std::string::npos) << all;
    expected.clear();
    for (int n = 201; n <= 1500; ++n)
        expected += std::to_string(n) + "\n";
    EXPECT_EQ(all.substr(at + 1, expected.size()), expected);

    command_line("vim -u NONE -i NONE ~/text"); // on one row at any size of the test's folder
    tmux_.keys({"Enter"});
    ASSERT_TRUE(tmux_.shows("vim-line-2"));
    tmux_.type(":q\n");
    ASSERT_TRUE(tmux_.wait_for([](const std::string& s) {
        return s.find("vim-line-1") == std::string::npos;
    })) << tmux_.screen();
    command_line("echo after vim");
    tmux_.keys({"Enter"});
    ASSERT_TRUE(tmux_.shows("after vim\n$"));
    EXPECT_EQ(tmux_.history().find("vim-line-1"), std::string::npos) << tmux_.history();
}

TEST_P(ZantAtSize, ZantsLastMessageStaysOnTheScreen) {
    tmux_.start(zant("", "nosuchcmd") + "; echo rc=$?; sleep 60");
    EXPECT_TRUE(tmux_.shows("zant: cannot run nosuchcmd: No such file or directory"));
    EXPECT_TRUE(tmux_.shows("rc=127"));
}

INSTANTIATE_TEST_SUITE_P(Sizes, ZantAtSize,
                         ::testing::Values(TerminalSize{80, 24}, TerminalSize{120, 40},
                                           TerminalSize{200, 60}),
                         [](const auto& info) {
                             // Test names may hold only letters, digits and underscores, so the
                             // sizes are joined by a plain x, as in 80x24.
                             return std::to_string(info.param.columns) + "x" +
                                    std::to_string(info.param.rows);
                         });

} // namespace
} // namespace terminal::testing
