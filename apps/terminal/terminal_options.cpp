/*
 * Turns the argument list into TerminalOptions in one pass from left to right, stopping at the
 * first error with its text in `error`. Flags are matched whole, while options with a value go
 * through is_option and take_value, which accept both `--drive DIR` and `--drive=DIR`. `--` and
 * --lookup end the pass, since they take the rest of the line as it stands. Whatever is no option
 * is the dictionary, of which there may be one.
 */
#include "apps/terminal/terminal_options.h"

#include "apps/terminal/hotkey_name.h"

#include <cstdlib>

namespace terminal {

const char kUsageLines[] =
    "usage: zant [--drive DIR] [--hotkey KEY] [--keep-nbsp] [DICTIONARY] [-- COMMAND [ARGS...]]\n"
    "       zant [--drive DIR] [DICTIONARY] -l | --lookup WORD...\n"
    "       zant [--drive DIR] [--hotkey KEY] [DICTIONARY] --tmux-binding | --tmux PANE\n"
    "       zant --script FILE [--drive DIR]\n"
    "       zant --help | --version\n";

const char kUsageSummary[] =
    "Runs COMMAND (default: your shell) with ZANT resident; Alt-Space (or KEY) pops it up.\n"
    "  DICTIONARY    a dictionary file (its folder becomes a further drive of the PC)\n"
    "  --drive DIR   ZANT's drive C: (default: $XDG_DATA_HOME/zant or ~/.local/share/zant)\n"
    "  --hotkey KEY  a key that stands for Alt-Space, e.g. F12, Ctrl-], Alt-z\n"
    "  --keep-nbsp   a no-break space (U+00A0) stays one; else it is xterm's Alt-Space\n"
    "  --lookup      prints the entries of the words that follow it\n";

namespace {

// Moves `i` onto a value that stands in the next argument, so that the caller's loop goes on after
// it. That argument is taken whatever it looks like: `--drive --help` names a folder called
// --help. An empty value, as in `--drive=`, is refused in both forms.
bool take_value(const std::vector<std::string>& a, size_t& i, const std::string& option,
                std::string& value, std::string& error) {
    std::string prefix = option + "=";
    if (a[i].rfind(prefix, 0) == 0) {
        value = a[i].substr(prefix.size());
    } else if (i + 1 < a.size()) {
        value = a[++i];
    } else {
        error = option + " needs a value";
        return false;
    }
    if (value.empty()) {
        error = option + " needs a value";
        return false;
    }
    return true;
}

// The "=" keeps a name from matching a longer one: --tmux-view is not taken for --tmux, whatever
// the order of the tests.
bool is_option(const std::string& arg, const char* name) {
    return arg == name || arg.rfind(std::string(name) + "=", 0) == 0;
}

} // namespace

bool parse_terminal_options(const std::vector<std::string>& a, TerminalOptions& o,
                            std::string& error) {
    for (size_t i = 0; i < a.size(); ++i) {
        const std::string& arg = a[i];
        std::string value;
        if (arg == "--") {
            // Copied unread, so an option after `--` belongs to the command: `zant -- ls --help`
            // does not ask for zant's help.
            o.command.assign(a.begin() + long(i) + 1, a.end());
            if (o.command.empty()) {
                error = "no command after --";
                return false;
            }
            return true;
        }
        // Words that begin with a dash are looked up too, so zant's own options must come before
        // this one.
        if (arg == "--lookup" || arg == "-l") {
            o.words.assign(a.begin() + long(i) + 1, a.end());
            if (o.words.empty()) {
                error = arg + " needs a word";
                return false;
            }
            return true;
        }
        if (arg == "--help" || arg == "-h") {
            o.help = true;
        } else if (arg == "--version") {
            o.version = true;
        } else if (arg == "--keep-nbsp") {
            o.eight_bit_alt = false;
        } else if (arg == "--tmux-binding") {
            o.tmux_binding = true;
        } else if (is_option(arg, "--tmux-popup")) {
            if (!take_value(a, i, "--tmux-popup", value, error)) return false;
            // Digits only, and at most four of them, keep std::stoi from throwing: the largest
            // value is 9999, and "-1" or "12a" is refused.
            if (value.find_first_not_of("0123456789") != std::string::npos || value.size() > 4) {
                error = "--tmux-popup " + value + ": not a column";
                return false;
            }
            o.tmux_popup_left = std::stoi(value);
        } else if (is_option(arg, "--tmux-text")) {
            if (!take_value(a, i, "--tmux-text", value, error)) return false;
            o.tmux_text = value;
        } else if (is_option(arg, "--tmux-view")) {
            if (!take_value(a, i, "--tmux-view", value, error)) return false;
            o.tmux_view = value;
        } else if (is_option(arg, "--tmux")) {
            if (!take_value(a, i, "--tmux", value, error)) return false;
            o.tmux_pane = value;
        } else if (is_option(arg, "--drive")) {
            if (!take_value(a, i, "--drive", value, error)) return false;
            o.drive = value;
        } else if (is_option(arg, "--hotkey")) {
            if (!take_value(a, i, "--hotkey", value, error)) return false;
            // Empty when the name is no key that can be taken; the name as typed is kept beside
            // the key only once it has passed.
            o.hotkey = parse_hotkey_name(value);
            if (!o.hotkey) {
                error =
                    "--hotkey " + value + ": not a key zant can take (try F12, Ctrl-] or Alt-z)";
                return false;
            }
            o.hotkey_name = value;
        } else if (arg.size() > 1 && arg[0] == '-') {
            error = "unknown option " + arg;
            return false;
        } else if (o.dictionary) {
            error = "one dictionary only (the command comes after --)";
            return false;
        } else {
            o.dictionary = arg;
        }
    }
    return true;
}

// An empty SHELL counts as none. The shell is the single element, run without arguments.
std::vector<std::string> default_command() {
    const char* shell = std::getenv("SHELL");
    return {shell && *shell ? shell : "/bin/sh"};
}

} // namespace terminal
