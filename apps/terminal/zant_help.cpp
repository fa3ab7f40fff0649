/*
 * Builds the help and version texts and returns them as strings, leaving the output to the caller.
 * The help is joined in order from the shared usage lines, the fixed option text, a key list laid
 * out from window_keys::kWindowKeys, and the file paths of this run. The option text is written by
 * hand, so a changed option must be changed there too, while a key added to the table appears by
 * itself.
 */
#include "apps/terminal/zant_help.h"

#include "apps/terminal/first_run_setup.h"
#include "apps/terminal/terminal_options.h"
#include "apps/terminal/zant_config.h"
#include "apps/window_keys.h"

namespace terminal {

namespace {

constexpr char kOptions[] =
    "\n"
    "Runs COMMAND (default: your shell) in this terminal with the pop-up English-Russian\n"
    "dictionary ZANT resident on a simulated PC. Alt-Space (or KEY) opens ZANT's window over the\n"
    "top 15 rows and looks up the word under the cursor. When COMMAND ends, zant ends with its\n"
    "exit code.\n"
    "\n"
    "  DICTIONARY     a dictionary made by VocMake: a path, or a name that is looked for in the\n"
    "                 current folder (NAME.DIC or NAME) and then on drive C:. Without one, zant\n"
    "                 takes the dictionary of drive C:, which it makes on the first start: from\n"
    "                 Debian's mueller7-dict when installed (VocImport, then VocMake), else the\n"
    "                 installed sample of 484 words\n"
    "  --drive DIR    the folder of ZANT's drive C:\n"
    "  --hotkey KEY   a key that stands for Alt-Space, for a terminal that keeps Alt-Space:\n"
    "                 F12, Ctrl-], Alt-z, Ctrl-F5, ...\n"
    "  --keep-nbsp    a no-break space (U+00A0) reaches the program as one; without it, it is\n"
    "                 Alt-Space, as xterm sends Alt-Space by default\n"
    "  -l, --lookup WORD...\n"
    "                 prints the entries of the words in UTF-8 instead, from the dictionary the\n"
    "                 window would have; exit code 1 when one is not found\n"
    "  --tmux-binding prints the line for ~/.tmux.conf that opens ZANT over any tmux pane\n"
    "                 (tmux 3.2 or later), with the options given with it\n"
    "  --tmux PANE    what that line runs: ZANT in a tmux pop-up over pane PANE\n"
    "  --script FILE  runs a key script on a fresh simulated PC instead, no terminal needed\n"
    "  --help         this text\n"
    "  --version      the version\n"
    "\n";

// Names start after 2 spaces and actions at offset 30, which leaves a name 28 characters, or 27
// with a space before its action.
constexpr size_t kKeyIndent = 2;
constexpr size_t kActionColumn = 30;
constexpr size_t kHelpWidth = 79;

// The window's keys, a key a paragraph: its name, then what it does, wrapped at word ends.
std::string window_keys_text() {
    std::string text = "Keys in the window:\n";
    for (const window_keys::WindowKey& key : window_keys::kWindowKeys) {
        std::string line = std::string(kKeyIndent, ' ') + std::string(key.name);
        // Pads a short name to the action column, but also cuts a name that runs past it.
        line.resize(kActionColumn, ' ');
        std::string_view rest = key.action;
        bool first = true;
        while (!rest.empty()) {
            size_t word_end = rest.find(' ');
            std::string_view word = rest.substr(0, word_end);
            // The first word of a line is taken whatever its length, so an overlong word is still
            // printed and leaves no empty line before it. With 74 characters on the line, a word
            // of 4 makes 79 and fits; one of 5 wraps.
            if (!first && line.size() + 1 + word.size() > kHelpWidth) {
                text += line + "\n";
                line = std::string(kActionColumn, ' ');
                first = true;
            }
            line += (first ? "" : " ") + std::string(word);
            first = false;
            // After the last word word_end is npos, and npos + 1 wraps to 0: substr would give the
            // same word for ever. The empty view ends the loop.
            rest = word_end == std::string_view::npos ? "" : rest.substr(word_end + 1);
        }
        // The loop writes a line only when the next word overflows it, so the last line is still
        // pending here.
        text += line + "\n";
    }
    return text;
}

} // namespace

std::string zant_help(const std::filesystem::path& drive, const std::filesystem::path& data) {
    return std::string(kUsageLines) + kOptions + window_keys_text() +
           "\n"
           "Files:\n"
           "  " +
           config_file_path().string() +
           "\n"
           "      the configuration file ($XDG_CONFIG_HOME/zant/config): NAME = VALUE a line, of\n"
           "      hotkey, dictionary, drive and keep-nbsp; the command line's options win\n"
           "  " +
           drive.string() +
           "\n"
           "      drive C: ($XDG_DATA_HOME/zant, else ~/.local/share/zant): NOTES, and the\n"
           "      dictionary that the first start makes, " +
           kMuellerName + " (with " + kMuellerStamp + ") or " + kSampleName +
           "\n"
           "  " +
           data.string() +
           "\n"
           "      " +
           kSampleName +
           " (the sample dictionary) and ZANT.COM (for DOS or DOSBox)\n"
           "\n"
           "Example:\n"
           "  zant -- vim notes.txt    (put vim's cursor on a word and press Alt-Space)\n"
           "\n"
           "The manual pages zant(1), VocMake(1), VocJoin(1), VocList(1) and VocImport(1) say "
           "more.\n";
}

// ZANT_VERSION has to be a string literal, since the compiler joins it to its neighbours.
std::string zant_version() {
    return "zant " ZANT_VERSION "\n"
           "ZANT 3.2, the pop-up English-Russian dictionary, over a terminal program on Linux\n";
}

} // namespace terminal
