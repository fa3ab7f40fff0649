/*
 * Keeps a pane's saved text in a folder of mode 0700 owned by the user, and reads or removes files
 * there only while the folder passes that check. Reading opens the file first and then examines
 * the open descriptor, so the checks and the bytes read concern the same file.
 */
#include "apps/tmux/pane_text_file.h"

#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tmux {

namespace fs = std::filesystem;

namespace {

constexpr mode_t kOthersBits = S_IRWXG | S_IRWXO;

// A folder of this user's that no one else can enter or change; not a symbolic link.
bool is_private_folder(const fs::path& folder) {
    struct stat s;
    return lstat(folder.c_str(), &s) == 0 && S_ISDIR(s.st_mode) && s.st_uid == getuid() &&
           (s.st_mode & kOthersBits) == 0;
}

} // namespace

fs::path pane_text_folder() {
    const char* xdg = std::getenv("XDG_STATE_HOME");
    fs::path state;
    // A relative XDG_STATE_HOME is ignored, as if it were unset.
    if (xdg && fs::path(xdg).is_absolute()) {
        state = xdg;
    } else {
        const char* home = std::getenv("HOME");
        state = fs::path(home && *home ? home : ".") / ".local" / "state";
    }
    return state / "zant" / "tmux";
}

bool make_private_folder(const fs::path& folder, std::string& error) {
    std::error_code ec;
    fs::create_directories(folder.parent_path(), ec);
    // Failures here and above are not reported: the folder may exist already, and the check at the
    // end decides.
    mkdir(folder.c_str(), S_IRWXU);
    struct stat s;
    // Tightens a folder that already existed, say from 0755 to 0700. chmod follows symbolic links,
    // hence lstat first.
    if (lstat(folder.c_str(), &s) == 0 && S_ISDIR(s.st_mode) && s.st_uid == getuid())
        chmod(folder.c_str(), S_IRWXU);
    if (is_private_folder(folder)) return true;
    error = "cannot make a folder only you can enter: " + folder.string();
    return false;
}

std::optional<std::string> read_pane_text(const fs::path& file) {
    if (!is_private_folder(file.parent_path())) return std::nullopt;
    // Never blocks in open (a FIFO put there); only a regular file is read.
    int fd = open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return std::nullopt;
    struct stat s;
    std::optional<std::string> text;
    if (fstat(fd, &s) == 0 && S_ISREG(s.st_mode) && s.st_uid == getuid()) {
        // An empty file gives an empty string, not nullopt.
        text.emplace();
        char buffer[65536];
        ssize_t n;
        while ((n = read(fd, buffer, sizeof buffer)) > 0)
            text->append(buffer, size_t(n));
        // A read error drops the part already read.
        if (n < 0) text.reset();
    }
    close(fd);
    return text;
}

std::optional<std::string> take_pane_text(const fs::path& file) {
    std::optional<std::string> text = read_pane_text(file);
    // Removed even when the read failed.
    remove_pane_text(file);
    return text;
}

void remove_pane_text(const fs::path& file) {
    if (is_private_folder(file.parent_path())) unlink(file.c_str());
}

} // namespace tmux
