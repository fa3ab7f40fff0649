/*
 * Turns the key words ZANT typed into tmux send-keys commands, in the order typed. Characters
 * gather in one UTF-8 string until a named key or the end flushes it, so "ab", Enter, "c" becomes
 * three commands.
 */
#include "apps/tmux/pane_typing.h"

#include "apps/terminal/program_keys.h"
#include "apps/terminal/screen_charset.h"

#include <optional>

namespace tmux {

namespace {

std::optional<std::string> tmux_name_of(VTermKey key) {
    switch (key) {
    case VTERM_KEY_ENTER:
        return "Enter";
    case VTERM_KEY_TAB:
        return "Tab";
    case VTERM_KEY_BACKSPACE:
        return "BSpace";
    case VTERM_KEY_ESCAPE:
        return "Escape";
    case VTERM_KEY_UP:
        return "Up";
    case VTERM_KEY_DOWN:
        return "Down";
    case VTERM_KEY_LEFT:
        return "Left";
    case VTERM_KEY_RIGHT:
        return "Right";
    case VTERM_KEY_INS:
        return "IC";
    case VTERM_KEY_DEL:
        return "DC";
    case VTERM_KEY_HOME:
        return "Home";
    case VTERM_KEY_END:
        return "End";
    case VTERM_KEY_PAGEUP:
        return "PPage";
    case VTERM_KEY_PAGEDOWN:
        return "NPage";
    default:
        break;
    }
    // Function keys are numbered up from VTERM_KEY_FUNCTION_0, so an offset of 5 gives "F5";
    // offsets outside 1 to 12 have no name here.
    int function = int(key) - int(VTERM_KEY_FUNCTION_0);
    if (function >= 1 && function <= 12) return "F" + std::to_string(function);
    return std::nullopt;
}

} // namespace

std::vector<TmuxCommand> typing_commands(const std::string& pane, bool in_mode,
                                         const std::vector<uint16_t>& typed) {
    std::vector<TmuxCommand> commands;
    std::string text;
    auto flush_text = [&] {
        // The "--" keeps text that begins with "-" from being read as an option.
        if (!text.empty()) commands.push_back({"send-keys", "-t", pane, "-l", "--", text});
        text.clear();
    };
    for (uint16_t word : typed) {
        std::optional<terminal::EmulatorKey> key = terminal::emulator_key_of_word(word);
        if (!key) continue;
        if (!key->named) {
            terminal::append_utf8(text, key->character);
            continue;
        }
        // A key without a tmux name is dropped without a flush, so the text on both sides of it
        // stays one run.
        if (std::optional<std::string> name = tmux_name_of(key->key)) {
            flush_text();
            commands.push_back({"send-keys", "-t", pane, *name});
        }
    }
    flush_text();
    // Goes in front of all the typing, and only when there is some, so a pane with nothing to
    // receive keeps its mode.
    if (in_mode && !commands.empty())
        commands.insert(commands.begin(), {"send-keys", "-t", pane, "-X", "cancel"});
    return commands;
}

} // namespace tmux
