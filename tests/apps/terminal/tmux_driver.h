// Drives a program in a private tmux server, as a person at a terminal of a given size would:
// keys in with send-keys, the screen out with capture-pane, and waiting by polling the screen
// until what is expected appears (or a timeout passes), never by sleeping.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace terminal::testing {

class TmuxDriver {
  public:
    // A private server (its socket in `folder`, no user configuration, no status line).
    TmuxDriver(const std::filesystem::path& folder, int columns = 80, int rows = 25);
    ~TmuxDriver();

    // Starts `shell_command` (run by sh) in the session's only pane.
    void start(const std::string& shell_command);
    // tmux key names: "M-Space", "Escape", "C-j", "F6", "Enter", ...
    void keys(const std::vector<std::string>& names);
    void type(const std::string& text); // literally
    // Pastes `text`, bracketed when the pane's program asked for bracketed paste.
    void paste(const std::string& text);
    // The pane's text, one line a row; with `escapes`, its colours and attributes too.
    std::string screen(bool escapes = false);
    std::vector<std::string> rows();
    // The pane's history (what scrolled off its top) and then its screen, one line a row.
    std::string history();
    // Polls the screen until `ready` holds; false after `timeout_ms`.
    bool wait_for(const std::function<bool(const std::string&)>& ready, int timeout_ms = 10000,
                  bool escapes = false);
    bool wait_for_text(const std::string& text, int timeout_ms = 10000);
    // The waits as a test's conditions, which tell on failure what the screen showed: `text`
    // appears; the screen, colours and attributes included, is `escaped_screen` again.
    ::testing::AssertionResult shows(const std::string& text, int timeout_ms = 10000);
    ::testing::AssertionResult shows_again(const std::string& escaped_screen);
    void resize(int columns, int rows);
    // Whether the pane's program is still running.
    bool alive();
    // Runs a tmux command on the server; what it printed.
    std::string tmux(const std::vector<std::string>& arguments);
    // The command line of a client attached to the session.
    std::vector<std::string> attach_command() const;
    // The configuration file the server reads when it starts.
    const std::filesystem::path& config() const { return config_; }

  private:
    std::filesystem::path socket_;
    std::filesystem::path config_;
    int columns_, rows_;
};

// A word for the shell that TmuxDriver::start runs, whatever characters it holds.
std::string shell_quoted(const std::string& word);
// A screen's text as its rows.
std::vector<std::string> lines_of(const std::string& screen);

} // namespace terminal::testing
