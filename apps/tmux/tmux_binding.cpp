#include "apps/tmux/tmux_binding.h"

#include "apps/tmux/pane_view.h"

#include <cctype>
#include <cstdint>
#include <string_view>

namespace tmux {

namespace {

using terminal::NamedKey;
namespace modifier = terminal::modifier;

constexpr char kPaneFormat[] = "#{pane_id}";

// Named keys in the order of NamedKey, from Up.
constexpr const char* kNamedKeys[] = {
    "Up", "Down", "Left", "Right", "Home", "End", "PPage", "NPage", "IC",  "DC",  "F1",
    "F2", "F3",   "F4",   "F5",    "F6",   "F7",  "F8",    "F9",    "F10", "F11", "F12"};

// What run-shell expands as a format: every '#' of ours doubled.
std::string format_literal(const std::string& text) {
    std::string out;
    for (char c : text) {
        out += c;
        if (c == '#') out += '#';
    }
    return out;
}

// A double-quoted string of tmux's configuration, where '\' escapes and '$' begins a variable.
std::string config_quoted(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\' || c == '$') out += '\\';
        out += c;
    }
    return out + "\"";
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
                         const std::vector<std::string>& arguments) {
    // The pane and what it shows at the key press, as run-shell expands them.
    // exec: the shell that run-shell starts becomes zant rather than wait for it.
    std::string command = "exec " + format_literal(shell_word(zant)) + " --tmux '" + kPaneFormat +
                          "' --tmux-view '" + pane_view_format() + "'";
    for (const std::string& a : arguments)
        command += " " + format_literal(shell_word(a));
    bool plain_key = true;
    for (char c : key)
        plain_key = plain_key && (std::isalnum(static_cast<unsigned char>(c)) || c == '-');
    return "bind-key -n " + (plain_key ? key : config_quoted(key)) + " run-shell -b " +
           config_quoted(command) + "\n";
}

} // namespace tmux
