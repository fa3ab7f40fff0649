/*
 * Runs zant's terminal mode from its arguments to its exit code. Options and settings are read
 * first, then the modes that answer without the session (help, version, lookup, tmux) return
 * before the terminal is checked. What is left prepares drive C: and the dictionary, builds the PC
 * and loads ZANT into it, and only then switches the user's terminal over for the session.
 * Failures before that switch can thus simply print and return; after it, the terminal is given
 * back before a message is printed or the process ends.
 */
#include "apps/terminal/terminal_main.h"

#include "apps/load_zant.h"
#include "apps/terminal/drive_folders.h"
#include "apps/terminal/first_run_setup.h"
#include "apps/terminal/lookup_command.h"
#include "apps/terminal/screen_charset.h"
#include "apps/terminal/terminal_options.h"
#include "apps/terminal/terminal_session.h"
#include "apps/terminal/user_terminal.h"
#include "apps/terminal/zant_config.h"
#include "apps/terminal/zant_help.h"
#include "apps/tmux/tmux_main.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string_view>
#include <unistd.h>

namespace terminal {

namespace sim = platform::sim;

namespace {

constexpr int kUsageError = 2;
constexpr int kPcStopped = 70; // as sysexits' EX_SOFTWARE

// Gives the code back so that a caller can print and leave in one statement.
int fail(const std::string& message, int code = 1) {
    std::fprintf(stderr, "zant: %s\n", message.c_str());
    return code;
}

// zant draws with cursor moves and colours, which a dumb terminal (or one that TERM does not name)
// may not have.
bool term_can_draw(std::string& error) {
    // An empty TERM counts as one that is not set, here and in the message.
    const char* term = std::getenv("TERM");
    if (term && *term && std::string_view(term) != "dumb") return true;
    error = std::string("needs a terminal that moves its cursor, and TERM ") +
            (term && *term ? "is dumb" : "is not set") +
            " (zant --lookup WORD looks words up without one)";
    return false;
}

// The signal is still blocked by the caller's SignalWatch, so without the unblocking raise() would
// only leave it pending. No destructor runs on this way out. Should raise() return, the exit code
// is the shell's form: 143 for SIGTERM (15).
[[noreturn]] void end_by_signal(int signal) {
    std::signal(signal, SIG_DFL);
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, signal);
    sigprocmask(SIG_UNBLOCK, &set, nullptr);
    raise(signal);
    _exit(128 + signal);
}

} // namespace

int terminal_main(const std::vector<std::string>& arguments) {
    TerminalOptions options;
    std::string error;
    if (!parse_terminal_options(arguments, options, error)) {
        std::fputs(kUsageLines, stderr);
        std::fputs(kUsageSummary, stderr);
        return fail(error, kUsageError);
    }
    ZantConfig settings;
    // Settings that cannot be read do not stop --help or --version.
    if (!read_config(config_file_path(), settings, error) && !options.help && !options.version)
        return fail(error);
    apply_config(settings, options);
    std::filesystem::path drive =
        options.drive ? std::filesystem::path(*options.drive) : default_drive_folder();
    if (options.help || options.version) {
        std::fputs(
            (options.help ? zant_help(drive, installed_data_folder()) : zant_version()).c_str(),
            stdout);
        return 0;
    }
    if (!options.words.empty()) return lookup_command(options, drive);
    if (options.tmux_binding) return tmux::tmux_binding_main(options);
    if (options.tmux_pane) return tmux::tmux_main(options);
    if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO))
        return fail("needs a terminal for its input and output (zant --script runs without one)");
    if (!term_can_draw(error)) return fail(error);
    // canonical() throws for a path that does not exist, so the folder is prepared first.
    if (!prepare_drive_folder(drive, error)) return fail(error);
    drive = std::filesystem::canonical(drive);
    // Failing to set up a dictionary only costs a message, while one that was named and cannot be
    // used ends zant below.
    if (!options.dictionary) {
        auto made = set_up_dictionary(installed_places(drive), progress_line(stderr), error);
        if (made)
            options.dictionary = made->string();
        else
            std::fprintf(stderr, "zant: %s; ZANT starts without a dictionary (^L loads one)\n",
                         error.c_str());
    }
    DictionaryDrive dictionary;
    if (options.dictionary && !dictionary_drive(*options.dictionary, drive, dictionary, error))
        return fail(error);

    UserTerminal user(STDIN_FILENO, STDOUT_FILENO);
    TerminalSize size = user.size();
    if (size.columns < kMinimumColumns || size.rows < kMinimumRows)
        return fail("needs a terminal of at least 80 columns and 24 rows (this one has " +
                    std::to_string(size.columns) + "x" + std::to_string(size.rows) + ")");

    sim::MachineConfig config;
    config.drives['C'] = drive;
    if (dictionary.letter) config.drives[dictionary.letter] = dictionary.folder;
    sim::Machine pc(config);
    SignalWatch signals;
    if (!signals.ok()) return fail("cannot watch signals");
    // A write to a closed pipe then fails with EPIPE instead of killing zant with the user's
    // terminal still switched over.
    std::signal(SIGPIPE, SIG_IGN);

    sim::RunResult zant = apps::load_zant(pc, dictionary.dos_name);
    // Not resident means there is nothing to pop up: what it printed on the PC's screen tells why.
    if (zant.outcome != sim::Outcome::resident) {
        std::fputs(utf8_of_cp866_text(pc.console_output()).c_str(), stderr);
        std::fputs("\n", stderr);
        return zant.exit_code;
    }

    std::vector<std::string> command =
        options.command.empty() ? default_command() : options.command;
    if (!user.enter(signals.fd())) return fail("cannot set up the terminal");
    int code = 0, ending = 0;
    bool started = false;
    std::string fault;
    try {
        TerminalSession session(
            pc, user, signals,
            {command, options.hotkey, pc.console_output(), options.eight_bit_alt});
        started = session.run(error);
        code = session.exit_code();
        ending = session.ending_signal();
    } catch (const sim::MachineFault& f) {
        // The program is hung up with the session; the terminal is given back before the message.
        fault = f.what();
    }
    user.leave();
    // Checked before `started`, which a fault inside run() leaves false with no error text to
    // show.
    if (!fault.empty()) return fail("the PC stopped: " + fault, kPcStopped);
    if (!started) return fail(error);
    if (ending) end_by_signal(ending);
    return code;
}

} // namespace terminal
