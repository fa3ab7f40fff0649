/*
 * Drives DOS programs in a DOSBox window on a private Xvfb display and gives the tests what those
 * programs leave behind. A session makes a temporary folder that serves as drive C:, takes the
 * files the test puts there, and then start() brings up the display, the emulator and its window
 * in that order. Keys go in through xdotool; results come back as files on the drive, which are
 * polled until they appear. A screen is read by pressing F12 for the resident SCRDUMP and decoding
 * the file it writes, so dump() needs that program loaded.
 */
#include "tests/dos/dosbox_session.h"

#include "dictionary/console.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace dos_test {
namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

// The 256 interrupt vectors of four bytes each.
constexpr int kVectorBytes = 1024;
constexpr int kBiosDataBytes = 256;
constexpr int kColumns = 80;
constexpr int kRows = 25;
// 1024 bytes of vectors, 256 of BIOS data and 80 * 25 * 2 = 4000 of screen cells make 5280. This
// size is also how a complete dump is recognised.
constexpr std::size_t kDumpBytes = kVectorBytes + kBiosDataBytes + kColumns * kRows * 2;
constexpr char kDumpName[] = "SCREEN.DMP";

// The emulated PC after its [dosbox] section (adapter, memory): a 386 at a fixed speed, nothing
// that makes sound, plain DOS memory.
constexpr char kConfig[] = R"([sdl]
fullscreen=false
output=surface
[cpu]
core=normal
cputype=386
cycles=fixed 30000
[mixer]
nosound=true
[sblaster]
sbtype=none
[gus]
gus=false
[speaker]
pcspeaker=false
tandy=off
disney=false
[midi]
mpu401=none
[dos]
xms=false
ems=false
umb=false
[autoexec]
)";

bool on_path(const std::string& program) {
    const char* path = getenv("PATH");
    // With PATH unset nothing is found; empty entries in it are skipped.
    std::stringstream dirs(path ? path : "");
    for (std::string dir; std::getline(dirs, dir, ':');) {
        if (!dir.empty() && access((fs::path(dir) / program).c_str(), X_OK) == 0) return true;
    }
    return false;
}

// Starts a program found through PATH, with its error output discarded and its standard output
// sent to stdout_fd when that is not negative. It does not wait: the caller must reap the process
// with wait_exit() or stop().
pid_t spawn(const std::vector<std::string>& arguments, const std::vector<std::string>& extra_env,
            int stdout_fd = -1) {
    std::vector<char*> argv;
    for (const auto& a : arguments)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    // The extra variables come before the inherited ones because a lookup normally takes the first
    // match, so the session's DISPLAY wins over the one of the user.
    std::vector<std::string> env_strings(extra_env);
    for (char** e = environ; *e; ++e)
        env_strings.emplace_back(*e);
    // Pointers are taken after the list is complete, since adding a string could move the others
    // and leave the pointers dangling.
    std::vector<char*> envp;
    for (auto& e : env_strings)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (stdout_fd >= 0) posix_spawn_file_actions_adddup2(&actions, stdout_fd, STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    // posix_spawnp returns the error number itself, hence the test of rc rather than errno.
    int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) throw std::runtime_error("cannot start " + arguments[0]);
    return pid;
}

int wait_exit(pid_t pid) {
    int status = 0;
    waitpid(pid, &status, 0);
    // A program ended by a signal has no exit code and gives -1.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Asked to end, a program can clean up behind it (Xvfb removes its socket in /tmp/.X11-unix);
// one that has not ended within a second is killed.
void stop(pid_t& pid) {
    // Not just a shortcut: kill with 0 or -1 would signal a whole group of processes or all that
    // may be signalled.
    if (pid <= 0) return;
    kill(pid, SIGTERM);
    // Polls in steps of 10 ms, so SIGKILL follows after 100 sleeps. The blocking waitpid after it
    // reaps the process.
    for (int waited_ms = 0; waitpid(pid, nullptr, WNOHANG) == 0; waited_ms += 10) {
        if (waited_ms == 1000) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // Marks the process as gone, so a second stop(), as from the destructor, does nothing.
    pid = -1;
}

std::string read_all(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// A variable set to an empty text counts as not set.
std::string environment_or(const char* name, const char* fallback) {
    const char* value = getenv(name);
    return value && *value ? value : fallback;
}

} // namespace

// Gives segment and offset as one number, the segment in the upper 16 bits. Both words are stored
// low byte first: vector 9 starts at byte 36, and the bytes 34 12 00 F0 there would give
// 0xF0001234.
uint32_t Dump::vector(uint8_t number) const {
    std::size_t at = number * 4u;
    return uint32_t(bytes[at] | bytes[at + 1] << 8) | uint32_t(bytes[at + 2] | bytes[at + 3] << 8)
                                                          << 16;
}

// The offset counts from the start of the BIOS data area and must be below 256, or the byte comes
// from the screen part.
uint8_t Dump::bios_byte(uint16_t offset) const {
    return bytes[kVectorBytes + offset];
}

uint16_t Dump::bios_word(uint16_t offset) const {
    return uint16_t(bios_byte(offset) | bios_byte(uint16_t(offset + 1)) << 8);
}

// Each cell is a character byte followed by its attribute byte. Row 1, column 0 is cell 80, so its
// character is at 1280 + 160 = 1440 and its attribute at 1441.
uint8_t Dump::character(int row, int column) const {
    return bytes[kVectorBytes + kBiosDataBytes + (row * kColumns + column) * 2];
}

uint8_t Dump::attribute(int row, int column) const {
    return bytes[kVectorBytes + kBiosDataBytes + (row * kColumns + column) * 2 + 1];
}

// The text keeps its trailing blanks. Outside ASCII a column takes more than one byte in UTF-8, so
// positions in the result are then not columns.
std::string Dump::row_text(int row) const {
    uint8_t line[kColumns];
    for (int c = 0; c < kColumns; ++c)
        line[c] = character(row, c);
    return dictionary::console::to_utf8(line, kColumns);
}

// Both first and last are searched; -1 means that no row between them has the attribute in that
// column.
int Dump::row_with_attribute(int first, int last, int column, uint8_t attr) const {
    for (int r = first; r <= last; ++r) {
        if (attribute(r, column) == attr) return r;
    }
    return -1;
}

// Each row is searched by itself, so a text that wraps onto the next row is not found.
int Dump::find_row(const std::string& utf8, int from) const {
    for (int r = from; r < kRows; ++r) {
        if (row_text(r).find(utf8) != std::string::npos) return r;
    }
    return -1;
}

// Characters and attributes of the top rows together, 160 bytes a row, for comparing parts of two
// screens.
std::vector<uint8_t> Dump::cells(int rows) const {
    auto begin = bytes.begin() + kVectorBytes + kBiosDataBytes;
    return {begin, begin + rows * kColumns * 2};
}

// Names the first tool that is absent; an empty text means that the session can run.
std::string DosBoxSession::missing_tools() {
    for (const char* tool : {"dosbox", "Xvfb", "xdotool"}) {
        if (!on_path(tool)) return std::string(tool) + " is not installed";
    }
    return {};
}

DosBoxSession::DosBoxSession()
    : machine_(environment_or("ZANT_DOS_MACHINE", "vgaonly")),
      dos_version_(environment_or("ZANT_DOS_VERSION", "")) {
    std::string pattern = (fs::temp_directory_path() / "zant-dosbox-XXXXXX").string();
    // mkdtemp writes the real name over the X's in place, so the pattern is the folder's path from
    // here on.
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder");
    root_ = pattern;
    drive_ = root_ / "c";
    fs::create_directory(drive_);
}

// ZANT_DOS_KEEP=1 keeps the folder (drive C:, dosbox.conf) for a look after a failure.
DosBoxSession::~DosBoxSession() {
    // DOSBox goes before the display it draws on, and both have ended before their folder is
    // removed.
    stop(dosbox_);
    stop(xvfb_);
    if (getenv("ZANT_DOS_KEEP")) return;
    std::error_code ignored;
    fs::remove_all(root_, ignored);
}

void DosBoxSession::put_file(const std::string& dos_name, const fs::path& from) {
    fs::copy_file(from, drive_ / dos_name, fs::copy_options::overwrite_existing);
}

void DosBoxSession::put_text(const std::string& dos_name, const std::string& bytes) {
    // Binary mode keeps the line ends as the caller gave them. The temporary stream closes at the
    // end of the statement, so the file is complete on return.
    std::ofstream(drive_ / dos_name, std::ios::binary) << bytes;
}

// A missing file gives nullopt, which keeps it apart from an empty one.
std::optional<std::string> DosBoxSession::file(const std::string& dos_name) const {
    if (!fs::exists(drive_ / dos_name)) return std::nullopt;
    return read_all(drive_ / dos_name);
}

void DosBoxSession::start(const std::vector<std::string>& batch_lines) {
    // The version must be set before the test's own lines run, so it heads the batch file; DOS
    // lines end in CR LF.
    std::string batch = dos_version_.empty() ? "" : "@VER SET " + dos_version_ + "\r\n";
    for (const auto& line : batch_lines)
        batch += line + "\r\n";
    put_text("RUN.BAT", batch);
    // kConfig ends with its [autoexec] heading, so the mount and call lines must come straight
    // after it to be run at startup.
    std::ofstream(root_ / "dosbox.conf")
        << "[dosbox]\nmachine=" << machine_ << "\nmemsize=4\n"
        << kConfig << "mount c \"" << drive_.string() << "\"\nc:\ncall RUN.BAT\n";
    start_display();
    // A DOSBox that could not open the display (it may come up a moment late) is started again.
    for (int attempt = 0; attempt < 3 && window_.empty(); ++attempt) {
        dosbox_ = spawn({"dosbox", "-conf", (root_ / "dosbox.conf").string(), "-noconsole"},
                        {"DISPLAY=" + display_, "SDL_AUDIODRIVER=dummy"});
        wait_for_window();
        // A DOSBox that still runs without a window is ended before the next attempt, so two never
        // share the display. Each of the three attempts may take 20 seconds.
        if (window_.empty()) stop(dosbox_);
    }
    if (window_.empty()) throw std::runtime_error("no DOSBox window appeared");
}

// Xvfb picks a free display itself and writes its number to the pipe.
void DosBoxSession::start_display() {
    int fds[2];
    if (pipe(fds) != 0) throw std::runtime_error("pipe");
    // Xvfb is told the number of the pipe's writing end, which works because the descriptor is
    // inherited under the same number.
    xvfb_ = spawn({"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", "800x600x24",
                   "-nolisten", "tcp", "-noreset"},
                  {});
    // With our copy closed, the read below ends when Xvfb dies without writing, instead of waiting
    // for good.
    close(fds[1]);
    std::string number;
    char c;
    // Read up to the newline, since Xvfb keeps running: "99" and a newline give the display ":99".
    while (read(fds[0], &c, 1) == 1 && c != '\n')
        number += c;
    close(fds[0]);
    if (number.empty()) throw std::runtime_error("Xvfb gave no display");
    display_ = ":" + number;
}

void DosBoxSession::wait_for_window() {
    auto deadline = std::chrono::steady_clock::now() + 20s;
    while (std::chrono::steady_clock::now() < deadline) {
        // DOSBox has ended and is reaped by this call, so its number is forgotten lest stop()
        // signal another process. window_ stays empty, which makes start() try again.
        if (waitpid(dosbox_, nullptr, WNOHANG) == dosbox_) {
            dosbox_ = -1;
            return;
        }
        fs::path out = root_ / "window.txt";
        // The file is emptied on each round, so an identifier can come only from the present
        // search.
        int fd = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        pid_t pid = spawn({"xdotool", "search", "--class", "dosbox"}, {"DISPLAY=" + display_}, fd);
        ::close(fd);
        wait_exit(pid);
        std::istringstream ids(read_all(out));
        // Takes the first window found. It is given the focus because xdotool sends keys to the
        // focused window when none is named.
        if (ids >> window_) {
            run_xdotool({"windowfocus", window_});
            return;
        }
        std::this_thread::sleep_for(200ms);
    }
}

void DosBoxSession::run_xdotool(const std::vector<std::string>& arguments) {
    std::vector<std::string> command{"xdotool"};
    command.insert(command.end(), arguments.begin(), arguments.end());
    // Waiting for xdotool to end keeps the keys of successive calls in order.
    wait_exit(spawn(command, {"DISPLAY=" + display_}));
}

// The names are those of xdotool, with modifiers joined by a plus sign as in "shift+b"; the delay
// is in milliseconds.
void DosBoxSession::keys(const std::vector<std::string>& names, std::chrono::milliseconds delay) {
    std::vector<std::string> arguments{"key", "--delay", std::to_string(delay.count())};
    arguments.insert(arguments.end(), names.begin(), names.end());
    run_xdotool(arguments);
}

void DosBoxSession::type_text(const std::string& ascii) {
    std::vector<std::string> names;
    for (char c : ascii)
        names.emplace_back(c == ' ' ? "space" : std::string(1, c));
    keys(names);
}

bool DosBoxSession::wait_for_file(const std::string& dos_name, std::size_t size,
                                  std::chrono::seconds timeout) const {
    auto deadline = std::chrono::steady_clock::now() + timeout;
    fs::path path = drive_ / dos_name;
    while (std::chrono::steady_clock::now() < deadline) {
        std::error_code error;
        // The size is a minimum, so a file still being written can be waited for. A failed
        // file_size gives the largest number, which would pass the comparison; the error test
        // after it rules that out.
        if (fs::exists(path, error) && fs::file_size(path, error) >= size && !error) return true;
        std::this_thread::sleep_for(100ms);
    }
    return false;
}

bool DosBoxSession::wait_for_text(const std::string& dos_name, const std::string& text,
                                  std::chrono::seconds timeout) const {
    auto deadline = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < deadline) {
        // The file is read anew each round, since the text may be added after the file first
        // appears.
        auto content = file(dos_name);
        if (content && content->find(text) != std::string::npos) return true;
        std::this_thread::sleep_for(100ms);
    }
    return false;
}

Dump DosBoxSession::dump() {
    std::error_code ignored;
    // An earlier dump would satisfy the wait at once and show an old screen, so it is removed
    // before the key is pressed.
    fs::remove(drive_ / kDumpName, ignored);
    keys({"F12"});
    if (!wait_for_file(kDumpName, kDumpBytes)) throw std::runtime_error("SCRDUMP wrote nothing");
    return *dump_file(kDumpName);
}

std::optional<Dump> DosBoxSession::dump_file(const std::string& dos_name) const {
    auto content = file(dos_name);
    // A file of another size gives nullopt, so the fixed offsets used by Dump stay within its
    // bytes.
    if (!content || content->size() != kDumpBytes) return std::nullopt;
    return Dump{{content->begin(), content->end()}};
}

} // namespace dos_test
