/*
 * Turns the dictionary argument of the command line into the name ZANT gets and the host folder
 * behind its drive letter. The argument is first resolved to an existing file, with the extension
 * and letter case filled in, then reduced to its canonical path, and only then checked and
 * upper-cased as a DOS name. The folder of drive C: takes part twice, as the second place to
 * search and as the test for whether another drive is needed. Failures come back as false with a
 * message.
 */
#include "apps/terminal/drive_folders.h"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <system_error>

namespace terminal {

namespace fs = std::filesystem;

namespace {

constexpr size_t kBaseLength = 8;
constexpr size_t kExtensionLength = 3;
constexpr char kDefaultExtension[] = ".DIC";

bool dos_name_character(unsigned char c) {
    return std::isalnum(c) || std::strchr("!#$%&'()-@^_`{}~", c) != nullptr;
}

// An empty part passes, so the caller has to refuse an empty base itself.
bool dos_name_part(const std::string& s, size_t max) {
    if (s.size() > max) return false;
    for (unsigned char c : s)
        if (!dos_name_character(c)) return false;
    return true;
}

bool same_in_any_case(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(uint8_t(a[i])) != std::tolower(uint8_t(b[i]))) return false;
    return true;
}

// The path as given when it names a file, else a file of its folder whose name differs from it
// only in letter case (DOS names have no case), else the path as given.
fs::path file_in_any_case(const fs::path& path) {
    std::error_code ec;
    if (fs::is_regular_file(path, ec)) return path;
    fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
    std::string name = path.filename().string();
    // A folder that cannot be opened gives an empty loop, and the path comes back unchanged;
    // callers therefore test the result with is_regular_file again. When several names differ only
    // in case, the first one listed wins.
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, ec))
        if (same_in_any_case(entry.path().filename().string(), name) && entry.is_regular_file(ec))
            return path.has_parent_path() ? folder / entry.path().filename()
                                          : entry.path().filename();
    return path;
}

// A NAME without an extension means NAME.DIC, as ZANT completes it, when that file is there.
fs::path dictionary_file(const std::string& argument) {
    std::error_code ec;
    if (!fs::path(argument).has_extension()) {
        fs::path completed = file_in_any_case(argument + kDefaultExtension);
        // The completed name goes first: with both `words` and `words.dic` present, `words` opens
        // `words.dic`.
        if (fs::is_regular_file(completed, ec)) return completed;
    }
    return file_in_any_case(argument);
}

// Where dictionary_file and dictionary_drive look for the argument, for the message that it is
// in none of them.
std::string places_looked(const std::string& argument, const fs::path& drive_c, bool bare) {
    const bool completed = !fs::path(argument).has_extension();
    std::string names = argument + (completed ? " and " + argument + kDefaultExtension : "");
    std::error_code ec;
    fs::path here = fs::current_path(ec);
    std::string places =
        bare ? names + " in " + here.string() + " and in drive C: (" + drive_c.string() + ")"
             : names;
    return places + ", in any letter case";
}

} // namespace

fs::path default_drive_folder() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && *xdg && fs::path(xdg).is_absolute()) return fs::path(xdg) / "zant";
    const char* home = std::getenv("HOME");
    // Without HOME the result is relative to the current directory.
    return fs::path(home && *home ? home : ".") / ".local" / "share" / "zant";
}

bool prepare_drive_folder(const fs::path& folder, std::string& error) {
    std::error_code ec;
    fs::create_directories(folder, ec);
    // This test decides, not the result of the creation: a folder already there is accepted, a
    // plain file in its place is not.
    if (!fs::is_directory(folder, ec)) {
        error = "cannot make the folder of drive C: " + folder.string();
        return false;
    }
    return true;
}

// Splits at the first dot, so `words.dic` becomes WORDS.DIC, while `a.b.c` fails because its
// extension `b.c` contains a dot. `words.` and `.dic` fail for an empty part.
std::optional<std::string> dos_file_name(const std::string& host_name) {
    size_t dot = host_name.find('.');
    std::string base = host_name.substr(0, dot);
    std::string extension = dot == std::string::npos ? "" : host_name.substr(dot + 1);
    if (base.empty() || !dos_name_part(base, kBaseLength) ||
        !dos_name_part(extension, kExtensionLength) ||
        (dot != std::string::npos && extension.empty()))
        return std::nullopt;
    std::string name = host_name;
    for (char& c : name)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    return name;
}

bool dictionary_drive(const std::string& argument, const fs::path& drive_c, DictionaryDrive& out,
                      std::string& error) {
    std::error_code ec;
    fs::path path = dictionary_file(argument);
    const bool bare = !fs::path(argument).has_parent_path();
    if (!fs::is_regular_file(path, ec) && bare)
        path = dictionary_file((drive_c / argument).string());
    if (!fs::is_regular_file(path, ec)) {
        error =
            "no dictionary " + argument + ": looked for " + places_looked(argument, drive_c, bare);
        return false;
    }
    // Symbolic links are resolved before the name is checked, so the target's name and folder
    // count, not the link's.
    fs::path file = fs::canonical(path, ec);
    if (ec) {
        error = "cannot reach " + argument;
        return false;
    }
    std::optional<std::string> name = dos_file_name(file.filename().string());
    if (!name) {
        error =
            "the dictionary's file name is not a DOS name (at most 8 characters, a dot and 3): " +
            file.filename().string();
        return false;
    }
    fs::path folder = file.parent_path();
    // Compares the folders themselves rather than their spelling. A `words.dic` elsewhere yields
    // D:\WORDS.DIC and letter D; in drive C:'s folder, C:\WORDS.DIC and letter 0.
    bool on_c = fs::equivalent(folder, drive_c, ec);
    char letter = on_c ? 'C' : kDictionaryDrive;
    out = {std::string(1, letter) + ":\\" + *name, on_c ? char(0) : letter, folder, file};
    return true;
}

} // namespace terminal
