/*
 * Reads zant's optional settings from a text file of NAME = VALUE lines and merges them into the
 * options. The path comes from the environment; read_config splits each line and passes the pair
 * to take_setting, which checks it and fills one optional field of ZantConfig. The first wrong
 * line ends the reading with its number in the error, and the settings before it stay in the
 * config. apply_config comes last, since it fills only options that are still unset.
 */
#include "apps/terminal/zant_config.h"

#include "apps/terminal/hotkey_name.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>

namespace terminal {

namespace fs = std::filesystem;

namespace {

constexpr char kNames[] = "hotkey, dictionary, drive, keep-nbsp";

// Dropping \r as well lets files with CRLF line ends read the same.
std::string trimmed(const std::string& s) {
    const char* space = " \t\r";
    const size_t start = s.find_first_not_of(space);
    if (start == std::string::npos) return "";
    return s.substr(start, s.find_last_not_of(space) - start + 1);
}

std::string home_folder() {
    const char* home = std::getenv("HOME");
    return home && *home ? home : ".";
}

std::string with_home(const std::string& value) {
    // substr(1) keeps the slash: with HOME=/home/u, "~/d" becomes "/home/u/d". A lone "~" or
    // "~name/d" stays as written.
    return value.starts_with("~/") ? home_folder() + value.substr(1) : value;
}

std::optional<bool> yes_or_no(const std::string& value) {
    for (const char* yes : {"yes", "true", "on", "1"})
        if (value == yes) return true;
    for (const char* no : {"no", "false", "off", "0"})
        if (value == no) return false;
    return std::nullopt;
}

// Takes one setting; gives what is wrong with it, empty when nothing is.
std::string take_setting(const std::string& name, const std::string& value, ZantConfig& config) {
    // An optional field that already holds a value marks a duplicate, so a repeated name is an
    // error even with the same value.
    auto once = [&](auto& field, auto taken) {
        if (field) return "\"" + name + "\" is set twice";
        field = taken;
        return std::string();
    };
    if (value.empty()) return "\"" + name + "\" has no value";
    if (name == "hotkey") {
        // Parsed here only to check it, so that the error carries the line number; the text is
        // stored and apply_config parses it again.
        if (!parse_hotkey_name(value))
            return "hotkey " + value + ": not a key zant can take (try F12, Ctrl-] or Alt-z)";
        return once(config.hotkey, value);
    }
    if (name == "dictionary") return once(config.dictionary, with_home(value));
    if (name == "drive") return once(config.drive, with_home(value));
    if (name == "keep-nbsp") {
        std::optional<bool> keep = yes_or_no(value);
        if (!keep) return "keep-nbsp " + value + ": not yes or no";
        return once(config.keep_nbsp, *keep);
    }
    return "unknown setting \"" + name + "\" (the settings are " + kNames + ")";
}

} // namespace

fs::path config_file_path() {
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    if (xdg && *xdg && fs::path(xdg).is_absolute()) return fs::path(xdg) / "zant" / "config";
    return fs::path(home_folder()) / ".config" / "zant" / "config";
}

bool read_config(const fs::path& file, ZantConfig& config, std::string& error) {
    std::error_code ec;
    // A missing file is no error. When the check itself fails, ec is set and the open below
    // decides.
    if (!fs::exists(file, ec) && !ec) return true;
    std::ifstream in(file);
    if (!in || fs::is_directory(file, ec)) {
        error =
            "cannot read " + file.string() + (in ? "" : std::string(": ") + std::strerror(errno));
        return false;
    }
    int number = 0;
    for (std::string line; std::getline(in, line);) {
        ++number;
        const std::string text = trimmed(line);
        if (text.empty() || text[0] == '#') continue;
        // The first "=" splits the line, so a value may itself contain "=".
        const size_t equals = text.find('=');
        std::string wrong = equals == std::string::npos
                                ? "not a setting (NAME = VALUE, of " + std::string(kNames) + ")"
                                : take_setting(trimmed(text.substr(0, equals)),
                                               trimmed(text.substr(equals + 1)), config);
        if (!wrong.empty()) {
            error = file.string() + ":" + std::to_string(number) + ": " + wrong;
            return false;
        }
    }
    if (in.bad()) {
        error = "cannot read " + file.string();
        return false;
    }
    return true;
}

void apply_config(const ZantConfig& config, TerminalOptions& options) {
    if (!options.dictionary) options.dictionary = config.dictionary;
    if (!options.drive) options.drive = config.drive;
    if (!options.hotkey && config.hotkey) {
        options.hotkey = parse_hotkey_name(*config.hotkey);
        options.hotkey_name = *config.hotkey;
    }
    // Keeping U+00A0 as a character means not reading it as Alt-Space; "no" or no setting leaves
    // the option as it was.
    if (config.keep_nbsp.value_or(false)) options.eight_bit_alt = false;
}

} // namespace terminal
