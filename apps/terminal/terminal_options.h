// zant's command line in its terminal mode:
//   zant [--drive DIR] [--hotkey KEY] [--keep-nbsp] [DICTIONARY] [-- COMMAND [ARGS...]]
//   zant [--drive DIR] [DICTIONARY] --lookup WORD...
//   zant --help | --version
#pragma once

#include "apps/terminal_key.h"

#include <optional>
#include <string>
#include <vector>

namespace terminal {

struct TerminalOptions {
    std::optional<std::string> dictionary;
    std::optional<std::string> drive;  // the folder of drive C:; default: XDG's data folder
    std::optional<TerminalKey> hotkey; // delivered to the PC as Alt-Space
    std::string hotkey_name;
    std::vector<std::string> command; // empty: the user's shell
    std::vector<std::string> words;   // --lookup: the words to look up, instead of a command
    bool eight_bit_alt = true;        // U+00A0 is Alt-Space; --keep-nbsp keeps it a character
    bool help = false;
    bool version = false;
    std::optional<std::string> tmux_pane; // --tmux PANE: the pop-up over a tmux pane
    std::optional<std::string> tmux_view; // --tmux-view: the pane as the binding's tmux told it
    std::optional<int> tmux_popup_left;   // --tmux-popup LEFT: run in tmux's pop-up, the PC's
                                          // screen from the pane's column LEFT
    std::optional<std::string> tmux_text; // --tmux-text FILE: the pane's text as tmux saved it
    bool tmux_binding = false;            // --tmux-binding: the line for tmux.conf
};

// False with `error` set for an unknown option, a missing value, a hotkey that is no key or must
// keep its meaning, a second dictionary, "--" with no command after it, or --lookup with no word.
bool parse_terminal_options(const std::vector<std::string>& arguments, TerminalOptions& options,
                            std::string& error);

// The synopsis, which a wrong call and --help both begin with; what a wrong call adds to it.
extern const char kUsageLines[];
extern const char kUsageSummary[];

// The command to run when none is given: $SHELL, else /bin/sh.
std::vector<std::string> default_command();

} // namespace terminal
