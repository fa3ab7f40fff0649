/*
 * Runs one tmux client process for each action and reads back what it prints. All of them name the
 * same private socket, through which they reach one server, and the session "t", so start must
 * come before keys, type, paste or screen can have an effect. The waits are built on wait_for,
 * which captures the screen again and again and hands it to a condition.
 */
#include "tmux_driver.h"

#include "tests/support/process.h"

#include <chrono>
#include <fstream>
#include <thread>
#include <unistd.h>

namespace terminal::testing {

namespace fs = std::filesystem;

TmuxDriver::TmuxDriver(const fs::path& folder, int columns, int rows)
    : socket_(folder / "tmux.socket"), config_(folder / "tmux.conf"), columns_(columns),
      rows_(rows) {
    // The file is written here because the server reads it as it starts, with the first session.
    // The temporary stream closes at the end of the statement, so the file is complete by then.
    // With escape-time 0 tmux does not wait after an ESC to see whether a longer key sequence
    // follows.
    std::ofstream(config_) << "set -g status off\nset -g escape-time 0\n";
}

// tmux leaves its socket behind when its server is killed.
TmuxDriver::~TmuxDriver() {
    // The server goes first, while the socket by which the client finds it is still there.
    tmux({"kill-server"});
    // With an error code the removal does not throw, which a destructor must not do; a socket
    // already gone is no error.
    std::error_code ignored;
    fs::remove(socket_, ignored);
}

std::string TmuxDriver::tmux(const std::vector<std::string>& arguments) {
    // The socket and configuration options belong to tmux itself and must stand before the
    // command's name.
    std::vector<std::string> argv = {"tmux", "-S", socket_.string(), "-f", config_.string()};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    return support::run_process(argv.front(), {argv.begin() + 1, argv.end()},
                                {.errors_file = "/dev/null"})
        .output;
}

std::vector<std::string> TmuxDriver::attach_command() const {
    return {"tmux", "-S", socket_.string(), "-f", config_.string(), "attach-session", "-t", "t"};
}

void TmuxDriver::start(const std::string& shell_command) {
    // The session is detached: with no client to take a size from, -x and -y set it.
    tmux({"new-session", "-d", "-x", std::to_string(columns_), "-y", std::to_string(rows_), "-s",
          "t", shell_command});
}

void TmuxDriver::keys(const std::vector<std::string>& names) {
    std::vector<std::string> a = {"send-keys", "-t", "t"};
    a.insert(a.end(), names.begin(), names.end());
    tmux(a);
}

void TmuxDriver::type(const std::string& text) {
    // With -l the text is sent as characters: "Enter" arrives as five letters, where keys would
    // press the key.
    tmux({"send-keys", "-t", "t", "-l", text});
}

void TmuxDriver::paste(const std::string& text) {
    tmux({"set-buffer", "-b", "test", text});
    // -d deletes the buffer once it is pasted, so nothing is left for a later paste.
    tmux({"paste-buffer", "-p", "-d", "-b", "test", "-t", "t"});
}

std::string TmuxDriver::screen(bool escapes) {
    // -N keeps the spaces at the end of rows, which may carry a background colour; the plain
    // capture leaves them out.
    if (escapes) return tmux({"capture-pane", "-p", "-e", "-N", "-t", "t"});
    return tmux({"capture-pane", "-p", "-t", "t"});
}

std::string TmuxDriver::history() {
    return tmux({"capture-pane", "-p", "-S", "-", "-t", "t"});
}

std::vector<std::string> TmuxDriver::rows() {
    return lines_of(screen());
}

// A single quote cannot stand inside single quotes, so it closes them, adds an escaped quote and
// opens them again: it's becomes 'it'\''s'.
std::string shell_quoted(const std::string& word) {
    std::string out = "'";
    for (char c : word)
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

// The newline at the end adds no row, but empty rows between others are kept: "a\n\nb\n" gives
// "a", "" and "b".
std::vector<std::string> lines_of(const std::string& screen) {
    std::vector<std::string> out;
    size_t start = 0;
    while (start < screen.size()) {
        size_t end = screen.find('\n', start);
        if (end == std::string::npos) end = screen.size();
        out.push_back(screen.substr(start, end - start));
        start = end + 1;
    }
    return out;
}

bool TmuxDriver::wait_for(const std::function<bool(const std::string&)>& ready, int timeout_ms,
                          bool escapes) {
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
    while (std::chrono::steady_clock::now() < end) {
        if (ready(screen(escapes))) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // One last look after the deadline, so that a slow capture or a timeout of 0 still gets a
    // check.
    return ready(screen(escapes));
}

bool TmuxDriver::wait_for_text(const std::string& text, int timeout_ms) {
    return wait_for([&](const std::string& s) { return s.find(text) != std::string::npos; },
                    timeout_ms);
}

::testing::AssertionResult TmuxDriver::shows(const std::string& text, int timeout_ms) {
    if (wait_for_text(text, timeout_ms)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "no \"" << text << "\" on the screen:\n" << screen();
}

::testing::AssertionResult TmuxDriver::shows_again(const std::string& escaped_screen) {
    // The comparison is exact, so escaped_screen has to come from screen(true).
    if (wait_for([&](const std::string& s) { return s == escaped_screen; }, 10000, true))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the screen is not as it was:\n" << screen();
}

void TmuxDriver::resize(int columns, int rows) {
    tmux({"resize-window", "-t", "t", "-x", std::to_string(columns), "-y", std::to_string(rows)});
}

bool TmuxDriver::alive() {
    // A server or session that is gone prints no "0", so it counts as not running.
    return tmux({"list-panes", "-t", "t", "-F", "#{pane_dead}"}).rfind("0", 0) == 0;
}

} // namespace terminal::testing
