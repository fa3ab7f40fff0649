#include "apps/tmux/tmux_binding.h"

#include "apps/terminal/pc_window.h"
#include "apps/tmux/pane_view.h"
#include "apps/tmux/popup_place_format.h"
#include "apps/tmux/popup_session.h"

#include <cctype>
#include <cstdint>
#include <string_view>

namespace tmux {

namespace {

using terminal::NamedKey;
namespace modifier = terminal::modifier;

constexpr char kPaneFormat[] = "#{pane_id}";
constexpr char kClientFormat[] = "#{client_pid}";

// Named keys in the order of NamedKey, from Up.
constexpr const char* kNamedKeys[] = {
    "Up", "Down", "Left", "Right", "Home", "End", "PPage", "NPage", "IC",  "DC",  "F1",
    "F2", "F3",   "F4",   "F5",    "F6",   "F7",  "F8",    "F9",    "F10", "F11", "F12"};

// `text` with `escape` before each of its characters in `specials`.
std::string escaped(const std::string& text, std::string_view specials, char escape) {
    std::string out;
    for (char c : text) {
        if (specials.find(c) != std::string_view::npos) out += escape;
        out += c;
    }
    return out;
}

// What run-shell expands as a format: every '#' of ours doubled.
std::string format_literal(const std::string& text) {
    return escaped(text, "#", '#');
}

// The inside of a double-quoted string of tmux's commands (and of its configuration), where '\'
// escapes and '$' begins a variable.
std::string config_escaped(const std::string& text) {
    return escaped(text, "\"\\$", '\\');
}

std::string config_quoted(const std::string& text) {
    return "\"" + config_escaped(text) + "\"";
}

// Text of a branch of a format's choice (#{?...,A,B}) that comes out as it is: there ',' and '}'
// would end the branch.
std::string branch_literal(const std::string& text) {
    return escaped(text, "#,}", '#');
}

// The file of `folder` for the pane's text, named after the pane and the client.
std::string text_file_name() {
    return std::string(kPaneFormat) + "-" + kClientFormat;
}

// run-shell's command: the shell becomes zant, which opens the pop-up itself.
std::string run_shell_command(const std::string& zant, const std::vector<std::string>& arguments,
                              const std::string& folder) {
    std::string command = "exec " + format_literal(shell_word(zant)) + " --tmux '" + kPaneFormat +
                          "' --tmux-view '" + pane_view_format() + "' --tmux-text " +
                          format_literal(shell_word(folder + "/")) + text_file_name();
    for (const std::string& a : arguments)
        command += " " + format_literal(shell_word(a));
    return command;
}

// The pane's rows under the PC's screen saved by tmux into the file, as the start of run-shell
// -C's text: the formats are expanded as the key is pressed, and what they give (numbers, the
// pane's id, tmux's version) is parsed as tmux's commands, the other words in tmux's quotes.
std::string capture_commands(const std::string& folder) {
    std::string pane = std::string("'") + kPaneFormat + "'";
    std::string buffer = "'zant-" + text_file_name() + "'";
    std::string file =
        "\"" + format_literal(config_escaped(folder + "/")) + text_file_name() + "\"";
    std::string first = capture_line_format(pc_top_format("#{pane_height}", cursor_row_format()));
    std::string last = "#{e|+:" + first + "," + std::to_string(terminal::kPcMaxRows - 1) + "}";
    return "capture-pane -b " + buffer + " -e -N -t " + pane + " -S '" + first + "' -E '" + last +
           "' ; save-buffer -b " + buffer + " " + file + " ; delete-buffer -b " + buffer + " ; ";
}

// display-popup with zant in it, as a branch of run-shell -C's choice.
std::string popup_branch(const std::string& zant, const std::vector<std::string>& arguments,
                         const std::string& folder) {
    std::string pane = branch_literal("'") + kPaneFormat + branch_literal("'");
    std::string file = branch_literal("\"" + config_escaped(folder + "/")) + text_file_name() +
                       branch_literal("\"");
    std::string left = pc_left_format("#{pane_width}", cursor_column_format());
    std::string branch =
        branch_literal("display-popup -EE -B -t ") + pane +
        branch_literal(" -x '#{e|+:#{popup_pane_left},") + left +
        branch_literal("}' -y '#{e|+:#{popup_pane_top},") +
        pc_top_format("#{pane_height}", cursor_row_format()) +
        branch_literal("}' -w " + std::to_string(terminal::kPcColumns) + " -h " +
                       std::to_string(kWindowRows) + " " + config_quoted(zant) + " --tmux ") +
        pane + branch_literal(" --tmux-view '") + pane_view_format() +
        branch_literal("' --tmux-popup ") + left + branch_literal(" --tmux-text ") + file;
    for (const std::string& a : arguments)
        branch += branch_literal(" " + config_quoted(a));
    return branch;
}

} // namespace

std::optional<std::string> tmux_key_name(const terminal::TerminalKey& key) {
    std::string prefix;
    if (key.modifiers & modifier::kCtrl) prefix += "C-";
    if (key.modifiers & modifier::kAlt) prefix += "M-";
    if (key.modifiers & modifier::kShift) prefix += "S-";
    if (key.named != NamedKey::none) return prefix + kNamedKeys[int(key.named) - int(NamedKey::up)];
    uint32_t c = key.character;
    if (c == terminal::control::kSpace) return prefix + "Space";
    if (c == terminal::control::kCtrlAt) return prefix + "C-Space";
    if (c >= 0x01 && c <= 0x1A) return prefix + "C-" + char('a' + c - 1);
    if (c >= terminal::control::kEscape && c <= terminal::control::kCtrlUnderscore)
        return prefix + "C-" + char('[' + c - terminal::control::kEscape);
    if (c > ' ' && c < 0x7F) return prefix + char(c);
    return std::nullopt;
}

std::string shell_word(const std::string& word) {
    bool plain = !word.empty();
    for (char c : word)
        plain = plain && (std::isalnum(static_cast<unsigned char>(c)) ||
                          std::string_view("%+,-./:=@_").find(c) != std::string_view::npos);
    if (plain) return word;
    std::string out = "'";
    for (char c : word)
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

std::string tmux_binding(const std::string& key, const std::string& zant,
                         const std::vector<std::string>& arguments,
                         const std::string& text_folder) {
    // The pop-up's place follows from the view (but for a long word right of column 80, which the
    // zant in it finds): tmux opens it at once with zant in it. A pane too small for ZANT's window
    // has zant, in the background, say so.
    std::string text =
        capture_commands(text_folder) + "#{?" + popup_at_once_format() + "," +
        popup_branch(zant, arguments, text_folder) + "," +
        branch_literal("run-shell -b " +
                       config_quoted(run_shell_command(zant, arguments, text_folder))) +
        "}";
    bool plain_key = true;
    for (char c : key)
        plain_key = plain_key && (std::isalnum(static_cast<unsigned char>(c)) || c == '-');
    return "bind-key -n " + (plain_key ? key : config_quoted(key)) + " run-shell -C " +
           config_quoted(text) + "\n";
}

} // namespace tmux
