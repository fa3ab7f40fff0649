// zant against tmux and the bare terminal-emulation library, in one run: `cat` of every kind of
// output at 80x24 and 200x60, the keystroke round trip of a quiet program and of one under
// output, Ctrl-C to a program that floods its output, the search keystroke in the pop-up, the
// pictures a second, and CPU use while idle. The bench plays the user's terminal: every program
// measured runs on a pseudo-terminal that it reads.
#include "apps/terminal/child_process.h"
#include "apps/terminal/child_screen.h"
#include "apps/terminal/screen_charset.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <poll.h>
#include <sstream>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>
#include <vterm.h>

namespace fs = std::filesystem;
using terminal::ChildProcess;
using terminal::ChildScreen;
using Clock = std::chrono::steady_clock;

namespace {

double seconds_since(Clock::time_point t) {
    return std::chrono::duration<double>(Clock::now() - t).count();
}

std::string quoted(const std::string& s) {
    return "'" + s + "'";
}

std::string read_file(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The words of the sample dictionary: headwords (ASCII) and translations (Cyrillic, as UTF-8).
struct Words {
    std::vector<std::string> english, russian;
};

Words sample_words() {
    Words w;
    std::stringstream in(read_file(WORDS_SOURCE));
    std::string line;
    for (int i = 0; std::getline(in, line); ++i) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        (i % 2 == 0 ? w.english : w.russian)
            .push_back(i % 2 == 0 ? line : terminal::utf8_of_cp866_text(line));
    }
    return w;
}

// A text of about `bytes` bytes: lines of up to 78 characters of the given words.
void write_text(const fs::path& file, const std::vector<std::string>& words, size_t bytes) {
    std::ofstream out(file, std::ios::binary);
    std::string line;
    uint32_t seed = 12345;
    size_t written = 0;
    while (written < bytes) {
        seed = seed * 1103515245 + 12345;
        const std::string& word = words[(seed >> 8) % words.size()];
        if (line.size() + word.size() + 1 > 78) {
            line += '\n';
            out << line;
            written += line.size();
            line.clear();
        }
        line += word;
        line += ' ';
    }
}

// The kinds of output measured, each a file of about `bytes` bytes that `cat` writes.
// Coloured `ls -R`: a folder's name, its entries in the colours of `ls --color`, a blank line.
void write_listing(const fs::path& file, const std::vector<std::string>& words, size_t bytes) {
    static const char* kColours[] = {"01;34", "01;32", "01;36", "00", "01;31", "01;35"};
    std::ofstream out(file, std::ios::binary);
    uint32_t seed = 777;
    auto next = [&] { return seed = seed * 1103515245 + 12345; };
    for (size_t written = 0; written < bytes;) {
        std::string block = "./" + words[(next() >> 8) % words.size()] + "/" +
                            words[(next() >> 8) % words.size()] + ":\n";
        for (int line = int(next() >> 28) + 1; line > 0; --line) {
            for (int entry = 0; entry < 4; ++entry) {
                const std::string& w = words[(next() >> 8) % words.size()];
                block += std::string("\x1b[0m\x1b[") + kColours[(next() >> 8) % 6] + "m" + w +
                         "\x1b[0m" + std::string(16 - std::min<size_t>(w.size(), 15), ' ');
            }
            block += "\n";
        }
        block += "\n";
        out << block;
        written += block.size();
    }
}

// SGR-dense text: every word in a style of its own (bold, underline, 16, 256 and RGB colours).
void write_styled(const fs::path& file, const std::vector<std::string>& words, size_t bytes) {
    std::ofstream out(file, std::ios::binary);
    uint32_t seed = 4242;
    auto next = [&] { return seed = seed * 1103515245 + 12345; };
    std::string line;
    size_t shown = 0;
    for (size_t written = 0; written < bytes;) {
        const std::string& w = words[(next() >> 8) % words.size()];
        if (shown + w.size() + 1 > 78) {
            line += "\x1b[0m\n";
            out << line;
            written += line.size();
            line.clear();
            shown = 0;
        }
        unsigned r = next() >> 8;
        switch (r % 4) {
        case 0:
            line += "\x1b[1;3" + std::to_string(r / 4 % 8) + "m";
            break;
        case 1:
            line += "\x1b[4;38;5;" + std::to_string(r / 4 % 256) + "m";
            break;
        case 2:
            line += "\x1b[38;2;" + std::to_string(r / 4 % 256) + ";90;" +
                    std::to_string(r / 1024 % 256) + "m";
            break;
        default:
            line += "\x1b[0;7m";
            break;
        }
        line += w + " ";
        shown += w.size() + 1;
    }
}

// Cursor-addressed redraws, as `top` or a full-screen program sends them: every row of a 24-row
// screen rewritten in place, frame after frame.
void write_redraws(const fs::path& file, const std::vector<std::string>& words, size_t bytes) {
    std::ofstream out(file, std::ios::binary);
    uint32_t seed = 99;
    auto next = [&] { return seed = seed * 1103515245 + 12345; };
    for (size_t written = 0; written < bytes;) {
        std::string frame = "\x1b[H";
        for (int row = 1; row <= 24; ++row) {
            frame += "\x1b[" + std::to_string(row) + ";1H\x1b[" + (row == 1 ? "7" : "0") + "m";
            std::string text;
            while (text.size() < 60)
                text += words[(next() >> 8) % words.size()] + " ";
            frame += text + "\x1b[K";
        }
        out << frame;
        written += frame.size();
    }
}

// Lines longer than the screen, wrapping (300 to 600 characters).
void write_long_lines(const fs::path& file, const std::vector<std::string>& words, size_t bytes) {
    std::ofstream out(file, std::ios::binary);
    uint32_t seed = 31337;
    auto next = [&] { return seed = seed * 1103515245 + 12345; };
    for (size_t written = 0; written < bytes;) {
        std::string line;
        size_t length = 300 + (next() >> 8) % 300;
        while (line.size() < length)
            line += words[(next() >> 8) % words.size()] + " ";
        line += "\n";
        out << line;
        written += line.size();
    }
}

struct Size {
    int columns, rows;
};

// The user's terminal as the bench plays it: the measured program runs on it; what it sends is
// read (and, when asked, kept in a model screen).
class UsersTerminal {
  public:
    explicit UsersTerminal(const std::vector<std::string>& argv, bool model = false,
                           Size size = {80, 25}) {
        std::string error;
        if (!process_.start(argv, size.columns, size.rows, "xterm-256color", error)) {
            std::fprintf(stderr, "cannot start %s: %s\n", argv[0].c_str(), error.c_str());
            std::exit(1);
        }
        if (model) model_ = std::make_unique<ChildScreen>(25, 80);
    }

    // Reads what is there within `timeout_ms`; gives the bytes read.
    std::string pump(int timeout_ms) {
        pollfd p{process_.master(), POLLIN, 0};
        std::string got;
        if (poll(&p, 1, timeout_ms) <= 0) return got;
        char buffer[65536];
        ssize_t n;
        while ((n = process_.read_output(buffer, sizeof buffer)) > 0) {
            got.append(buffer, size_t(n));
            if (model_) model_->feed(buffer, size_t(n));
        }
        if (n < 0) closed_ = true;
        return got;
    }
    // Reads until the program has ended.
    void run_to_end() {
        while (!closed_ && !process_.poll_exit())
            pump(50);
        process_.wait_for_exit(5000);
    }
    // Reads until `bytes` appear in what is sent; the seconds it took, or -1.
    double until_sent(const std::string& bytes, double timeout_s = 5) {
        auto t0 = Clock::now();
        std::string seen;
        while (seconds_since(t0) < timeout_s) {
            // Only the new bytes and the end of the old ones are searched: under a flood of
            // output what is seen grows fast.
            if (seen.size() > bytes.size()) seen.erase(0, seen.size() - bytes.size());
            seen += pump(20);
            if (seen.find(bytes) != std::string::npos) return seconds_since(t0);
        }
        return -1;
    }
    // Reads until anything is sent; the seconds it took.
    double until_anything(double timeout_s = 5) {
        auto t0 = Clock::now();
        while (seconds_since(t0) < timeout_s)
            if (!pump(20).empty()) return seconds_since(t0);
        return -1;
    }
    bool until_row_starts(int row, const std::string& text, double timeout_s = 10) {
        auto t0 = Clock::now();
        while (seconds_since(t0) < timeout_s) {
            pump(20);
            if (row_text(row).rfind(text, 0) == 0) return true;
        }
        return false;
    }
    void drain(int ms) {
        auto t0 = Clock::now();
        while (seconds_since(t0) * 1000 < ms)
            pump(10);
    }
    void send(const std::string& s) { process_.write_input(s.data(), s.size()); }
    pid_t pid() const { return process_.pid(); }
    std::string row_text(int row) const {
        std::string text;
        for (int c = 0; c < 80; ++c) {
            VTermScreenCell cell;
            model_->cell(row, c, cell);
            terminal::append_utf8(text, cell.chars[0] ? cell.chars[0] : ' ');
        }
        return text;
    }

  private:
    ChildProcess process_;
    std::unique_ptr<ChildScreen> model_;
    bool closed_ = false;
};

struct Setting {
    fs::path folder, drive, tmux_config;
    std::string tmux_socket;
};

std::vector<std::string> in_zant(const Setting& s, const std::vector<std::string>& command,
                                 const std::string& dictionary = "") {
    std::vector<std::string> argv = {ZANT_BINARY, "--drive", s.drive.string()};
    if (!dictionary.empty()) argv.push_back(dictionary);
    argv.push_back("--");
    argv.insert(argv.end(), command.begin(), command.end());
    return argv;
}

void end_tmux(const Setting& s) {
    std::string command = "tmux -L " + s.tmux_socket + " kill-server 2>/dev/null";
    [[maybe_unused]] int ended = std::system(command.c_str());
}

std::vector<std::string> in_tmux(const Setting& s, const std::string& shell_command,
                                 Size size = {80, 25}) {
    return {"tmux",
            "-L",
            s.tmux_socket,
            "-f",
            s.tmux_config.string(),
            "new-session",
            "-x",
            std::to_string(size.columns),
            "-y",
            std::to_string(size.rows),
            shell_command};
}

// Seconds that `cat file` takes with its output going to the terminal of `argv_for(script)`.
template <class Launch>
double cat_seconds(const Setting& s, const fs::path& file, Size size, Launch launch) {
    fs::path out = s.folder / "cat.ns";
    fs::remove(out);
    std::string script = "a=$(date +%s%N); cat " + quoted(file.string()) +
                         "; b=$(date +%s%N); echo $((b-a)) > " + quoted(out.string());
    UsersTerminal t(launch(script, size), false, size);
    t.run_to_end();
    return std::stod(read_file(out)) / 1e9;
}

// What the program's terminal passes on: its line ends as CR LF.
std::string as_sent(const fs::path& file) {
    std::string text = read_file(file), bytes;
    bytes.reserve(text.size() + text.size() / 16);
    for (char c : text) {
        if (c == '\n') bytes += '\r';
        bytes += c;
    }
    return bytes;
}

// The emulators are fed in the pieces that a read of a pseudo-terminal gives (and zant feeds).
constexpr size_t kChunk = 4096;

// The library's screen layer fed the bytes.
double bare_library_seconds(const std::string& bytes, Size size) {
    auto t0 = Clock::now();
    VTerm* vt = vterm_new(size.rows, size.columns);
    vterm_set_utf8(vt, 1);
    VTermScreen* screen = vterm_obtain_screen(vt);
    vterm_screen_enable_altscreen(screen, 1);
    vterm_screen_set_damage_merge(screen, VTERM_DAMAGE_SCROLL);
    vterm_screen_reset(screen, 1);
    for (size_t at = 0; at < bytes.size(); at += kChunk)
        vterm_input_write(vt, bytes.data() + at, std::min(kChunk, bytes.size() - at));
    vterm_screen_flush_damage(screen);
    double t = seconds_since(t0);
    vterm_free(vt);
    return t;
}

// zant's own emulation (libvterm's state layer and zant's grid) fed the bytes, every line that
// scrolls off taken.
double zant_emulation_seconds(const std::string& bytes, Size size) {
    auto t0 = Clock::now();
    ChildScreen screen(size.rows, size.columns);
    size_t lines = 0;
    screen.on_scrolled_off([&](const VTermScreenCell*, int) { ++lines; });
    for (size_t at = 0; at < bytes.size(); at += kChunk)
        screen.feed(bytes.data() + at, std::min(kChunk, bytes.size() - at));
    return seconds_since(t0);
}

struct Spread {
    double median, p95;
};

Spread spread(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    if (v.empty()) return {-1, -1};
    return {v[v.size() / 2], v[std::min(v.size() - 1, v.size() * 95 / 100)]};
}

// Key to echo through the terminals of `a` and `b`, side by side: the keys go to each in turn, so
// that the machine's other work falls on both alike.
std::pair<Spread, Spread> round_trips(const std::vector<std::string>& a,
                                      const std::vector<std::string>& b, int keys) {
    UsersTerminal ta(a), tb(b);
    ta.drain(1500);
    tb.drain(500);
    std::vector<double> times_a, times_b;
    for (int i = 0; i < keys; ++i) {
        for (auto [t, times] : {std::pair{&ta, &times_a}, std::pair{&tb, &times_b}}) {
            t->send("#");
            double d = t->until_sent("#");
            if (d >= 0) times->push_back(d);
            t->drain(30);
        }
    }
    return {spread(times_a), spread(times_b)};
}

struct Interrupted {
    double ended; // until the program has ended
    double shown; // until the line written after it has reached the user's terminal
};

// Ctrl-C, typed while `yes` has flooded the terminal of `launch(script)` for a second; the shell
// that ran it notes the time of its end in `ended_file`.
template <class Launch> Interrupted ctrl_c(const fs::path& ended_file, Launch launch) {
    fs::remove(ended_file);
    // The bench's folder has no spaces or quotes in its name.
    std::string script = "trap \"date +%s%N > " + ended_file.string() +
                         "\" INT; sleep 0.5; yes flood; echo; echo ENDED; sleep 0.2";
    UsersTerminal t(launch(script));
    t.drain(1500);
    auto sent = std::chrono::system_clock::now();
    t.send("\x03");
    double shown = t.until_sent("ENDED", 30);
    t.run_to_end();
    double ended_ns = std::stod(read_file(ended_file));
    double sent_ns = double(
        std::chrono::duration_cast<std::chrono::nanoseconds>(sent.time_since_epoch()).count());
    return {(ended_ns - sent_ns) / 1e9, shown};
}

// Seconds from each letter typed in the pop-up to the window's new picture on the terminal.
Spread search_keystrokes(const Setting& s, const std::string& dictionary,
                         const std::vector<std::string>& words, double& first_popup) {
    UsersTerminal t(in_zant(s, {"sh", "-c", "stty raw -echo; exec cat"}, dictionary), true);
    t.drain(1000);
    auto t0 = Clock::now();
    t.send("\x1b ");
    if (!t.until_row_starts(0, "ESC - ")) {
        std::fprintf(stderr, "the pop-up did not open\n");
        std::exit(1);
    }
    first_popup = seconds_since(t0);
    t.drain(300);
    std::vector<double> times;
    for (const std::string& word : words) {
        for (char c : word) {
            t.send(std::string(1, c));
            double d = t.until_anything();
            if (d >= 0) times.push_back(d);
            t.drain(30);
        }
        t.send("\x1b[H"); // Home: back to the first record for the next word
        t.drain(60);
    }
    return spread(times);
}

// Pictures sent a second while a program writes lines that all differ (each picture begins by
// hiding the cursor).
double pictures_per_second(const Setting& s) {
    UsersTerminal t(in_zant(s, {"sh", "-c", "sleep 0.5; seq 1000000000"}));
    std::string sent;
    auto t0 = Clock::now();
    while (seconds_since(t0) < 1.5)
        sent += t.pump(10);
    size_t from = sent.size();
    auto t1 = Clock::now();
    while (seconds_since(t1) < 3)
        sent += t.pump(10);
    double seconds = seconds_since(t1);
    size_t pictures = 0;
    for (size_t at = sent.find("\x1b[?25l", from); at != std::string::npos;
         at = sent.find("\x1b[?25l", at + 1))
        ++pictures;
    return double(pictures) / seconds;
}

double idle_cpu_percent(const Setting& s) {
    UsersTerminal t(in_zant(s, {"sleep", "14"}));
    t.drain(2000);
    auto cpu_ticks = [&] {
        std::stringstream stat(read_file("/proc/" + std::to_string(t.pid()) + "/stat"));
        std::string field;
        long long utime = 0, stime = 0;
        for (int i = 1; stat >> field; ++i) {
            if (i == 14) utime = std::stoll(field);
            if (i == 15) {
                stime = std::stoll(field);
                break;
            }
        }
        return utime + stime;
    };
    long long a = cpu_ticks();
    auto t0 = Clock::now();
    t.drain(10000);
    long long b = cpu_ticks();
    double wall = seconds_since(t0);
    t.run_to_end();
    return 100.0 * double(b - a) / double(sysconf(_SC_CLK_TCK)) / wall;
}

std::string dictionary_for_search(const Setting& s, std::string& name) {
    const fs::path mueller = "/usr/share/dictd/mueller7.index";
    std::string make = "cd " + quoted(s.folder.string()) + " && ";
    if (fs::exists(mueller) &&
        std::system((make + quoted(VOCIMPORT_BINARY) + " " + mueller.string() +
                     " M.TXT >/dev/null && " + quoted(VOCMAKE_BINARY) +
                     " M.TXT MUELLER.DIC >/dev/null")
                        .c_str()) == 0) {
        name = "Mueller (46,000 entries)";
        return (s.folder / "MUELLER.DIC").string();
    }
    [[maybe_unused]] int made = std::system(
        (make + quoted(VOCMAKE_BINARY) + " " + quoted(WORDS_SOURCE) + " WORDS.DIC >/dev/null")
            .c_str());
    name = "the sample (484 entries)";
    return (s.folder / "WORDS.DIC").string();
}

} // namespace

int main(int argc, char** argv) {
    size_t megabytes = 20;
    int runs = 3;
    int keys = 200;
    std::string only; // one part: output, keys, ctrl-c, search, pictures or idle
    std::string kind; // of output: only the kinds whose label holds it
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::string(argv[i]) == "--megabytes") megabytes = size_t(std::stoul(argv[i + 1]));
        if (std::string(argv[i]) == "--runs") runs = std::max(1, std::stoi(argv[i + 1]));
        if (std::string(argv[i]) == "--only") only = argv[i + 1];
        if (std::string(argv[i]) == "--keys") keys = std::max(1, std::stoi(argv[i + 1]));
        if (std::string(argv[i]) == "--kind") kind = argv[i + 1];
    }
    if (only == "cat") only = "output"; // the part's former name
    auto wanted = [&](const std::string& part) { return only.empty() || only == part; };
    setvbuf(stdout, nullptr, _IOLBF, 0);
    char name[] = "/tmp/zant-bench-XXXXXX";
    Setting s;
    s.folder = mkdtemp(name);
    s.drive = s.folder / "drive";
    fs::create_directories(s.drive);
    s.tmux_config = s.folder / "tmux.conf";
    std::ofstream(s.tmux_config) << "set -g status off\nset -g escape-time 0\n";
    s.tmux_socket = "zant-bench-" + std::to_string(getpid());

    Words words = sample_words();
    struct Kind {
        const char* label;
        fs::path file;
    };
    std::vector<Kind> kinds = {{"plain ASCII", s.folder / "ascii.txt"},
                               {"plain Cyrillic UTF-8", s.folder / "cyrillic.txt"},
                               {"coloured ls -R", s.folder / "listing.txt"},
                               {"SGR-dense text", s.folder / "styled.txt"},
                               {"cursor-addressed redraws", s.folder / "redraws.txt"},
                               {"long wrapping lines", s.folder / "long.txt"}};
    if (wanted("output")) {
        size_t bytes = megabytes << 20;
        write_text(kinds[0].file, words.english, bytes);
        write_text(kinds[1].file, words.russian, bytes);
        write_listing(kinds[2].file, words.english, bytes);
        write_styled(kinds[3].file, words.english, bytes);
        write_redraws(kinds[4].file, words.english, bytes);
        write_long_lines(kinds[5].file, words.russian, bytes);
    }

    auto zant = [&](const std::string& script, Size = {}) {
        return in_zant(s, {"sh", "-c", script});
    };
    auto tmux = [&](const std::string& script, Size size = {80, 25}) {
        return in_tmux(s, "sh -c " + quoted(script), size);
    };
    if (wanted("output")) {
        for (Size size : {Size{80, 24}, Size{200, 60}}) {
            std::printf("cat of %zu MB at %dx%d, best of %d (seconds)   zant     tmux libvterm"
                        "  zant/tmux zant/libvterm  emulation\n",
                        megabytes, size.columns, size.rows, runs);
            for (const Kind& k : kinds) {
                if (std::string(k.label).find(kind) == std::string::npos) continue;
                std::string bytes = as_sent(k.file);
                // Each run measures the three in turn, so that the machine's other work falls on
                // all alike.
                double z = 1e9, t = 1e9, b = 1e9, e = 1e9;
                for (int r = 0; r < runs; ++r) {
                    z = std::min(z, cat_seconds(s, k.file, size, zant));
                    t = std::min(t, cat_seconds(s, k.file, size, tmux));
                    b = std::min(b, bare_library_seconds(bytes, size));
                    e = std::min(e, zant_emulation_seconds(bytes, size));
                }
                std::printf("  %-40s %8.2f %8.2f %8.2f %10.2f %13.2f %10.2f\n", k.label, z, t, b,
                            z / t, z / b, e);
            }
            std::printf("  (targets: zant/tmux <= 1, zant/libvterm <= 1.3)\n\n");
        }
    }

    if (wanted("keys")) {
        // The echo of a quiet program, and of one while another writes to the same terminal
        // without pause: a counter rewritten at the top row, the cursor put back each time, so
        // that the echo stays on the screen (the writer stops when its terminal goes).
        const struct {
            const char* label;
            std::string command;
        } kEchoes[] = {
            {"a quiet program", "stty raw -echo; exec cat"},
            {"while a program writes", "stty raw -echo; printf '\\r\\n\\r\\n'; (i=0; while printf "
                                       "'\\0337\\033[1;1Hbusy %d\\0338' $i; do "
                                       "i=$((i+1)); done) & exec cat"},
        };
        for (const auto& e : kEchoes) {
            auto [rz, rt] =
                round_trips(in_zant(s, {"sh", "-c", e.command}), in_tmux(s, e.command), keys);
            end_tmux(s); // its session would go on echoing beside what is measured next
            std::printf("keystroke round trip of %s, %d keys each, side by side (ms)  median"
                        "   95th\n",
                        e.label, keys);
            std::printf("  zant                       %7.2f %7.2f\n", rz.median * 1e3,
                        rz.p95 * 1e3);
            std::printf("  tmux                       %7.2f %7.2f\n", rt.median * 1e3,
                        rt.p95 * 1e3);
            std::printf("  zant / tmux %.2f median, %.2f 95th (target <= 1)\n\n",
                        rz.median / rt.median, rz.p95 / rt.p95);
        }
    }

    if (wanted("ctrl-c")) {
        // The shell's trap lets it live on past Ctrl-C to say when `yes` has ended.
        fs::path ended = s.folder / "ended.ns";
        std::vector<double> ez, et, sz, st;
        for (int r = 0; r < runs; ++r) {
            Interrupted z = ctrl_c(ended, zant);
            Interrupted t = ctrl_c(ended, tmux);
            ez.push_back(z.ended);
            sz.push_back(z.shown);
            et.push_back(t.ended);
            st.push_back(t.shown);
        }
        std::printf("Ctrl-C during yes, median of %d (ms)       zant     tmux\n", runs);
        std::printf("  %-34s %8.2f %8.2f\n", "until yes has ended", spread(ez).median * 1e3,
                    spread(et).median * 1e3);
        std::printf("  %-34s %8.2f %8.2f\n", "until the next line is shown",
                    spread(sz).median * 1e3, spread(st).median * 1e3);
        std::printf("  zant / tmux %.2f shown (target <= 1.5)\n\n",
                    spread(sz).median / spread(st).median);
    }

    if (wanted("search")) {
        std::string dictionary_name;
        std::string dictionary = dictionary_for_search(s, dictionary_name);
        const std::vector<std::string> search = {"house",    "water", "tree",  "beautiful",
                                                 "world",    "quick", "zebra", "language",
                                                 "mountain", "yellow"};
        double first_popup = 0;
        Spread sk = search_keystrokes(s, dictionary, search, first_popup);
        std::printf("pop-up on %s\n", dictionary_name.c_str());
        std::printf("  first Alt-Space to window (loads the dictionary): %.1f ms\n",
                    first_popup * 1e3);
        std::printf("  search keystroke to updated window: median %.2f ms, 95th %.2f ms\n\n",
                    sk.median * 1e3, sk.p95 * 1e3);
    }

    if (wanted("pictures"))
        std::printf(
            "pictures a second while a program writes without pause: %.1f (at most about 60)\n",
            pictures_per_second(s));
    if (wanted("idle"))
        std::printf("idle CPU of zant over a sleeping program: %.3f %% of one core (target < 1)\n",
                    idle_cpu_percent(s));
    end_tmux(s);
    fs::remove_all(s.folder);
    return 0;
}
