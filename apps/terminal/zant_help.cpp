#include "apps/terminal/zant_help.h"

#include "apps/terminal/first_run_setup.h"
#include "apps/terminal/terminal_options.h"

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
    "  --tmux-binding prints the line for ~/.tmux.conf that opens ZANT over any tmux pane\n"
    "                 (tmux 3.2 or later), with the options given with it\n"
    "  --tmux PANE    what that line runs: ZANT in a tmux pop-up over pane PANE\n"
    "  --script FILE  runs a key script on a fresh simulated PC instead, no terminal needed\n"
    "  --help         this text\n"
    "  --version      the version\n"
    "\n"
    "Keys in the window:\n"
    "  letters, digits, space          search as you type\n"
    "  Up Down PgUp PgDn Home End      move through the dictionary\n"
    "  Right                           scroll a long headword\n"
    "  Tab                             the translation panel (Left Right Home End scroll it)\n"
    "  Enter                           point at another word on the screen, Enter looks it up\n"
    "  Ctrl-J (Ctrl-Enter)             type the headword (translation panel: the translation)\n"
    "                                  into the program and close\n"
    "  F6 (first key)                  append the word to NOTES on drive C:\n"
    "  Ctrl-L                          load another dictionary (C:\\NAME.DIC, D:\\NAME.DIC)\n"
    "  Ctrl-D                          remove ZANT from memory; the program goes on\n"
    "  Esc                             close the window\n";

} // namespace

std::string zant_help(const std::filesystem::path& drive, const std::filesystem::path& data) {
    return std::string(kUsageLines) + kOptions +
           "\n"
           "Files:\n"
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

std::string zant_version() {
    return "zant " ZANT_VERSION "\n"
           "ZANT 3.2, the pop-up English-Russian dictionary, over a terminal program on Linux\n";
}

} // namespace terminal
