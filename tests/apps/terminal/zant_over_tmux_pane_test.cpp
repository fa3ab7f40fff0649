// zant over a tmux pane, the built program as tmux runs it from the binding that
// `zant --tmux-binding` prints: bash in the pane, the bound key typed into an attached client (a
// binding of tmux's root table is run only for a client's keys), and ZANT's window read from that
// client's terminal, since capture-pane does not see tmux's pop-ups.
#include "tests/support/process.h"
#include "tests/support/temp_folder.h"
#include "tmux_driver.h"
#include "users_terminal.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace terminal::testing {
namespace {

namespace fs = std::filesystem;

const char kTopLine[] = "ESC - Выход  ^D - Удалить из памяти";
const char kF6Prompt[] = "F6 - Сохранить слово : ";
const char kAltSpace[] = "\x1b ";
const char kCtrlEnter[] = "\x1b[13;5u"; // as a terminal with unambiguous keys sends it
const char kEsc[] = "\x1b";

std::string read_file(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class ZantOverTmuxPane : public ::testing::Test {
  protected:
    void SetUp() override {
        fs::create_directories(drive_);
        ASSERT_EQ(support::run_process(VOCMAKE_BINARY, {WORDS_SOURCE, "WORDS.DIC"},
                                       {.directory = drive_.string()})
                      .exit_code,
                  0);
        // The folder for the pane's text in the test's own.
        support::ProcessResult binding = support::run_process(
            "env", {"XDG_STATE_HOME=" + (root_ / "state").string(), ZANT_BINARY, "--drive",
                    drive_.string(), (drive_ / "WORDS.DIC").string(), "--tmux-binding"});
        ASSERT_EQ(binding.exit_code, 0) << binding.output;
        std::ofstream(tmux_.config(), std::ios::app) << binding.output;
        tmux_.start("env HOME=" + shell_quoted(root_.string()) +
                    " PS1='$ ' INPUTRC=/dev/null HISTFILE=/dev/null bash --norc --noprofile");
        ASSERT_TRUE(tmux_.wait_for_text("$")) << tmux_.screen();
    }

    // Types a command line into the pane (without Enter) and waits until bash shows it.
    void command_line(const std::string& text) {
        tmux_.type(text);
        ASSERT_TRUE(tmux_.wait_for_text("$ " + text)) << tmux_.screen();
    }

    // A client attached to the session, its screen showing the pane's row 0 as `shown`.
    void attach(const std::string& shown, int columns = 80, int rows = 25) {
        client_ = std::make_unique<UsersTerminal>(tmux_.attach_command(), columns, rows);
        ASSERT_TRUE(client_->until_row_has(0, shown)) << client_->row(0);
    }

    // The bound key in the attached client, until ZANT's window shows the picked word.
    void pop_up(const std::string& word) {
        client_->send(kAltSpace);
        ASSERT_TRUE(client_->until_row_has(0, kTopLine)) << client_->row(0);
        EXPECT_TRUE(client_->until_row_has(13, kF6Prompt + word)) << client_->row(13);
    }

    bool window_closed() {
        return client_->until([&] { return client_->row(0).find(kTopLine) == std::string::npos; });
    }

    support::TempFolder temp_;
    fs::path root_ = temp_.path();
    // A folder whose name the shell, tmux's formats and its configuration file would each take
    // apart, unless the binding quotes it for all three.
    fs::path drive_ = root_ / "it's #{pane_id} $HOME \\ \"drive\";";
    TmuxDriver tmux_{root_};
    std::unique_ptr<UsersTerminal> client_;
};

TEST_F(ZantOverTmuxPane, TheBindingShowsTheWordsEntryAndCtrlEnterCompletesTheWordInThePane) {
    command_line("echo hous");
    attach("$ echo hous");
    pop_up("hous");
    bool entry_shown = false;
    for (int r = 2; r <= 12; ++r)
        entry_shown = entry_shown || (client_->row(r).find("house") != std::string::npos &&
                                      client_->row(r).find("дом, здание") != std::string::npos);
    EXPECT_TRUE(entry_shown);
    // The pop-up covers the window's 15 rows only: the pane shows below it.
    EXPECT_EQ(client_->row(15).find_first_not_of(' '), std::string::npos);

    // The word just typed ends at the cursor: Ctrl-Enter types what completes it.
    client_->send(kCtrlEnter);
    ASSERT_TRUE(tmux_.wait_for_text("$ echo house")) << tmux_.screen();
    EXPECT_TRUE(window_closed()) << client_->row(0);
    tmux_.keys({"Enter"});
    EXPECT_TRUE(tmux_.wait_for_text("$ echo house\nhouse\n$")) << tmux_.screen();
}

TEST_F(ZantOverTmuxPane, F6AppendsToTheNotesOfTheWrappersDriveC) {
    command_line("echo house");
    attach("$ echo house");
    pop_up("house");
    client_->send("\x1b[17~"); // F6
    ASSERT_TRUE(
        client_->until([&] { return client_->row(13).find(kF6Prompt) == std::string::npos; }));
    EXPECT_EQ(read_file(drive_ / "NOTES"), "house\r\n");
    client_->send(kEsc);
    EXPECT_TRUE(window_closed());
}

// A word for run-shell's command: quoted for the shell, its '#' doubled for tmux's formats.
std::string run_shell_word(const std::string& word) {
    std::string out;
    for (char ch : shell_quoted(word))
        out += ch == '#' ? std::string("##") : std::string(1, ch);
    return out;
}

TEST_F(ZantOverTmuxPane, RunWithThePaneAloneZantAsksTmuxWhatThePaneShows) {
    tmux_.tmux({"bind-key", "-n", "M-x", "run-shell", "-b",
                run_shell_word(ZANT_BINARY) + " --tmux '#{pane_id}' --drive " +
                    run_shell_word(drive_.string()) + " " +
                    run_shell_word((drive_ / "WORDS.DIC").string())});
    command_line("echo water");
    attach("$ echo water");
    client_->send("\x1bx");
    ASSERT_TRUE(client_->until_row_has(0, kTopLine)) << client_->row(0);
    EXPECT_TRUE(client_->until_row_has(13, kF6Prompt + std::string("water"))) << client_->row(13);
    client_->send(kEsc);
    EXPECT_TRUE(window_closed());
}

TEST_F(ZantOverTmuxPane, EscLeavesThePaneAsItWas) {
    tmux_.type("seq 5\n");
    ASSERT_TRUE(tmux_.wait_for_text("5\n$")) << tmux_.screen();
    command_line("echo house");
    std::string before = tmux_.screen(true);
    attach("$ seq 5");
    pop_up("house");
    client_->send(kEsc);
    ASSERT_TRUE(window_closed()) << client_->row(0);
    EXPECT_TRUE(client_->until_row_has(0, "$ seq 5"));
    client_->pump(300);
    EXPECT_EQ(tmux_.screen(true), before);
}

TEST_F(ZantOverTmuxPane, InCopyModeTheWordAtCopyModesCursorIsLookedUp) {
    tmux_.type("echo water\n");
    ASSERT_TRUE(tmux_.wait_for_text("$ echo water\nwater\n$")) << tmux_.screen();
    command_line("echo tree");
    attach("$ echo water");
    tmux_.tmux({"copy-mode", "-t", "t"});
    tmux_.tmux({"send-keys", "-t", "t", "-X", "cursor-up"});
    tmux_.tmux({"send-keys", "-t", "t", "-X", "start-of-line"});
    pop_up("water");
    // Typed into the shell, not into copy mode, which it leaves first.
    client_->send(kCtrlEnter);
    ASSERT_TRUE(tmux_.wait_for_text("$ echo treewater")) << tmux_.screen();
    EXPECT_EQ(tmux_.tmux({"display-message", "-p", "-t", "t", "#{pane_in_mode}"}), "0\n");
}

TEST_F(ZantOverTmuxPane, InCopyModeScrolledUpTheWordComesFromTheHistory) {
    tmux_.type("echo water\n");
    ASSERT_TRUE(tmux_.wait_for_text("$ echo water\nwater\n$")) << tmux_.screen();
    tmux_.type("seq 40\n"); // "water" goes 19 lines up into the history
    ASSERT_TRUE(tmux_.wait_for_text("40\n$")) << tmux_.screen();
    attach("17");
    tmux_.tmux({"copy-mode", "-t", "t"});
    tmux_.tmux({"send-keys", "-t", "t", "-X", "search-backward", "water"});
    ASSERT_NE(tmux_.tmux({"display-message", "-p", "-t", "t", "#{scroll_position}"}), "0\n");
    pop_up("water");
    client_->send(kEsc);
    EXPECT_TRUE(window_closed());
}

TEST_F(ZantOverTmuxPane, ThePanesProcessIsTheShellItself) {
    command_line("echo house");
    EXPECT_EQ(tmux_.tmux({"display-message", "-p", "-t", "t", "#{pane_current_command}"}),
              "bash\n");
    std::string pid = tmux_.tmux({"display-message", "-p", "-t", "t", "#{pane_pid}"});
    pid.pop_back();
    EXPECT_EQ(read_file("/proc/" + pid + "/comm"), "bash\n");
    // And so it stays while the window is open.
    attach("$ echo house");
    pop_up("house");
    EXPECT_EQ(tmux_.tmux({"display-message", "-p", "-t", "t", "#{pane_current_command}"}),
              "bash\n");
    client_->send(kEsc);
    EXPECT_TRUE(window_closed());
}

TEST_F(ZantOverTmuxPane, OverAPaneOf300x100TheWindowStandsJustAboveTheCursorsRow) {
    tmux_.resize(300, 100);
    tmux_.type("seq 70\n");
    ASSERT_TRUE(tmux_.wait_for_text("70\n$")) << tmux_.screen();
    command_line("echo house"); // on row 71
    attach("$ seq 70", 300, 100);
    client_->send(kAltSpace);
    // The PC's 50 rows end with the pane's: from row 50, where ZANT's window stands.
    ASSERT_TRUE(client_->until_row_has(50, kTopLine)) << client_->row(50);
    EXPECT_TRUE(client_->until_row_has(63, kF6Prompt + std::string("house"))) << client_->row(63);
    EXPECT_EQ(client_->row(49).substr(0, 3), "49 ");
    EXPECT_EQ(client_->row(65).substr(0, 3), "65 ");
    client_->send(kEsc);
    EXPECT_TRUE(client_->until([&] { return client_->row(50).substr(0, 3) == "50 "; }))
        << client_->row(50);
}

TEST_F(ZantOverTmuxPane, ACursorRightOfColumn80HasTheWindowOverTheWord) {
    tmux_.resize(200, 25);
    std::string line = "echo" + std::string(100, ' ') + "house"; // the word at columns 106 to 110
    command_line(line);
    attach("$ echo", 200, 25);
    client_->send(kAltSpace);
    ASSERT_TRUE(client_->until_row_has(0, kTopLine)) << client_->row(0);
    // The cursor 40 columns into the PC's screen, as the wrapper places it.
    EXPECT_EQ(client_->row(0).find(kTopLine), 111u - 40u);
    EXPECT_TRUE(client_->until_row_has(13, kF6Prompt + std::string("house"))) << client_->row(13);
    client_->send(kEsc);
    EXPECT_TRUE(window_closed());
}

TEST_F(ZantOverTmuxPane, ALongWordRightOfColumn80HasThePopUpOpenedAgainOverTheWord) {
    tmux_.resize(200, 25);
    // A word of 50 letters at columns 106 to 155, the cursor after it: the PC's screen begins at
    // the word, not 40 columns left of the cursor as the binding's formats put it.
    std::string line = "echo" + std::string(100, ' ') + "house" + std::string(45, 'x');
    command_line(line);
    attach("$ echo", 200, 25);
    client_->send(kAltSpace);
    ASSERT_TRUE(client_->until_row_has(0, kTopLine)) << client_->row(0);
    EXPECT_EQ(client_->row(0).find(kTopLine), 106u);
    client_->send(kEsc);
    EXPECT_TRUE(window_closed()) << client_->row(0);
    // The pane's text handed on to the second pop-up's zant, which took it.
    EXPECT_TRUE(fs::is_empty(root_ / "state" / "zant" / "tmux"));
    EXPECT_TRUE(tmux_.wait_for_text("$ " + line)) << tmux_.screen();
}

TEST(ZantTmuxCommandLine, OutsideTmuxTmuxSaysSoAndFails) {
    support::ProcessResult r = support::run_process(
        "env", {"-u", "TMUX", ZANT_BINARY, "--tmux", "%1"}, {.with_errors = true});
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_NE(r.output.find("inside tmux"), std::string::npos) << r.output;
}

} // namespace
} // namespace terminal::testing
