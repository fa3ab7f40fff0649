// tmux_bench: zant over a tmux pane, measured in one run against tmux's own pop-up. In a private
// tmux server with the binding of `zant --tmux-binding`, a client attached on a pseudo-terminal
// of the pane's size, and bash in the pane with a command line typed ("echo house"):
//   zant:     from Alt-Space written to the client until the client has drawn ZANT's window
//             (its top line has arrived), then Esc;
//   baseline: the time `tmux display-popup -E true` takes, run as a command on the same client.
// Both in turn, `--runs` times, at 80x25 and 300x100, and at 200x25 with the word right of column
// 80 ("echo", 100 spaces, "house"), and with a word there of 50 letters, which has the pop-up
// opened again; the medians (the machine's other work only ever adds time, and the median keeps a
// rare stall out) and their ratio.
#include "apps/terminal/child_process.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <poll.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr char kTopLine[] = "ESC - ";
constexpr char kLine[] = "echo house";

double ms_since(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Runs a program with its output to /dev/null (or to `output`); its exit code.
int run(const std::vector<std::string>& argv, std::string* output = nullptr) {
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0) return -1;
    pid_t child = fork();
    if (child == 0) {
        // A server that tmux starts keeps its standard output: no pipe for it then.
        int out = output ? ends[1] : open("/dev/null", O_WRONLY);
        dup2(out, STDOUT_FILENO);
        close(ends[0]);
        std::vector<char*> a;
        for (const std::string& s : argv)
            a.push_back(const_cast<char*>(s.c_str()));
        a.push_back(nullptr);
        execvp(a[0], a.data());
        _exit(127);
    }
    close(ends[1]);
    char buffer[4096];
    ssize_t n;
    while ((n = read(ends[0], buffer, sizeof buffer)) > 0)
        if (output) output->append(buffer, size_t(n));
    close(ends[0]);
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class Client {
  public:
    Client(const std::vector<std::string>& argv, int columns, int rows) {
        std::string error;
        if (!process_.start(argv, columns, rows, "xterm-256color", error)) {
            std::fprintf(stderr, "cannot attach: %s\n", error.c_str());
            std::exit(1);
        }
    }
    // Reads until `text` arrives after what was read so far; false after `timeout_ms`.
    bool until(const std::string& text, int timeout_ms) {
        std::string seen;
        auto end = Clock::now() + std::chrono::milliseconds(timeout_ms);
        while (Clock::now() < end) {
            pollfd p{process_.master(), POLLIN, 0};
            if (poll(&p, 1, 1) <= 0) continue;
            char buffer[65536];
            ssize_t n;
            while ((n = process_.read_output(buffer, sizeof buffer)) > 0)
                seen.append(buffer, size_t(n));
            if (!text.empty() && seen.find(text) != std::string::npos) return true;
        }
        return text.empty();
    }
    void send(const std::string& keys) { process_.write_input(keys.data(), keys.size()); }

  private:
    terminal::ChildProcess process_;
};

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// One pane size, with `line` typed at bash's prompt; `label` names the case.
void measure(const fs::path& folder, int columns, int rows, int runs, const std::string& line,
             const std::string& label = "") {
    std::string socket = (folder / ("tmux-" + std::to_string(columns) + label)).string();
    std::vector<std::string> tmux = {"tmux", "-S", socket, "-f", (folder / "tmux.conf").string()};
    auto with = [&](std::vector<std::string> more) {
        std::vector<std::string> a = tmux;
        a.insert(a.end(), more.begin(), more.end());
        return a;
    };
    run(with({"new-session", "-d", "-x", std::to_string(columns), "-y", std::to_string(rows), "-s",
              "b", "env PS1='$ ' bash --norc --noprofile"}));
    // Typed once bash reads it: before, the terminal would echo it where bash then draws.
    std::string shown;
    for (auto end = Clock::now() + std::chrono::seconds(5);
         shown.find('$') == std::string::npos && Clock::now() < end;) {
        shown.clear();
        run(with({"capture-pane", "-p", "-t", "b"}), &shown);
    }
    run(with({"send-keys", "-t", "b", "-l", line}));
    Client client(with({"attach-session", "-t", "b"}), columns, rows);
    client.until("house", 5000);
    std::vector<double> zant, baseline;
    for (int i = 0; i < runs; ++i) {
        auto start = Clock::now();
        run(with({"display-popup", "-E", "true"}));
        baseline.push_back(ms_since(start));
        client.until("", 50);

        start = Clock::now();
        client.send("\x1b ");
        if (!client.until(kTopLine, 5000)) {
            std::fprintf(stderr, "ZANT's window did not come at %dx%d\n", columns, rows);
            std::exit(1);
        }
        zant.push_back(ms_since(start));
        client.send("\x1b");
        client.until("", 300);
    }
    run(with({"kill-server"}));
    double z = median(zant), b = median(baseline);
    std::printf("%dx%d%s  key to ZANT's window %6.2f ms   display-popup -E true %6.2f ms   "
                "ratio %.2f   (medians of %d; best %.2f and %.2f)\n",
                columns, rows, label.c_str(), z, b, z / b, runs,
                *std::min_element(zant.begin(), zant.end()),
                *std::min_element(baseline.begin(), baseline.end()));
}

} // namespace

int main(int argc, char** argv) {
    int runs = 20;
    for (int i = 1; i + 1 < argc; ++i)
        if (std::string(argv[i]) == "--runs") runs = std::max(1, std::atoi(argv[i + 1]));
    setvbuf(stdout, nullptr, _IOLBF, 0);
    char name[] = "/tmp/zant-tmux-bench-XXXXXX";
    fs::path folder = mkdtemp(name);
    fs::path drive = folder / "drive";
    fs::create_directories(drive);
    run({"sh", "-c",
         "cd '" + drive.string() + "' && '" VOCMAKE_BINARY "' '" WORDS_SOURCE "' WORDS.DIC"});
    std::string binding;
    // The folder for the pane's text in the benchmark's own.
    run({"env", "XDG_STATE_HOME=" + (folder / "state").string(), ZANT_BINARY, "--drive",
         drive.string(), (drive / "WORDS.DIC").string(), "--tmux-binding"},
        &binding);
    std::ofstream(folder / "tmux.conf") << "set -g status off\nset -g escape-time 0\n" << binding;
    measure(folder, 80, 25, runs, kLine);
    measure(folder, 300, 100, runs, kLine);
    // The word right of column 80, where the binding's formats place the PC's screen.
    measure(folder, 200, 25, runs, "echo" + std::string(100, ' ') + "house");
    // A word there that reaches further left than the binding's formats place the PC's screen.
    measure(folder, 200, 25, runs, "echo" + std::string(100, ' ') + "house" + std::string(45, 'x'),
            " long word");
    fs::remove_all(folder);
}
