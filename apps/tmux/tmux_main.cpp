#include "apps/tmux/tmux_main.h"

#include "apps/load_zant.h"
#include "apps/terminal/drive_folders.h"
#include "apps/terminal/first_run_setup.h"
#include "apps/terminal/screen_charset.h"
#include "apps/terminal/user_terminal.h"
#include "apps/tmux/pane_typing.h"
#include "apps/tmux/pane_view.h"
#include "apps/tmux/popup_session.h"
#include "apps/tmux/terminal_handoff.h"
#include "apps/tmux/tmux_binding.h"
#include "apps/tmux/tmux_command.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

namespace tmux {

namespace sim = platform::sim;
namespace fs = std::filesystem;

namespace {

constexpr char kDefaultKey[] = "M-Space";
// The program in the pop-up, from zant's folder: libexec/zant/ beside bin/ (as installed, and
// in the build tree).
constexpr char kPopupProgram[] = "../libexec/zant/zant-popup";
// How long tmux may take to start the pop-up's program.
constexpr int kPopupStartMs = 10000;

int fail(const std::string& message) {
    std::fprintf(stderr, "zant: %s\n", message.c_str());
    return 1;
}

// The running zant's own path, for tmux to run it again.
std::string own_path() {
    std::error_code ec;
    fs::path self = fs::read_symlink("/proc/self/exe", ec);
    return ec ? std::string("zant") : self.string();
}

std::string popup_program() {
    return (fs::path(own_path()).parent_path() / kPopupProgram).lexically_normal().string();
}

// A pane id as tmux gives #{pane_id}: '%' and digits.
bool is_pane_id(const std::string& pane) {
    return pane.size() > 1 && pane[0] == '%' &&
           pane.find_first_not_of("0123456789", 1) == std::string::npos;
}

struct ZantFiles {
    fs::path drive;
    terminal::DictionaryDrive dictionary;
};

// Drive C: and the dictionary, as the wrapper has them: the first start's set-up included.
bool zant_files(const terminal::TerminalOptions& options, ZantFiles& files, std::string& error) {
    files.drive = options.drive ? fs::path(*options.drive) : terminal::default_drive_folder();
    if (!terminal::prepare_drive_folder(files.drive, error)) return false;
    files.drive = fs::canonical(files.drive);
    std::optional<std::string> dictionary = options.dictionary;
    if (!dictionary) {
        // Without one ZANT starts with none, as under the wrapper, and says so in its window.
        std::string why;
        auto made = terminal::set_up_dictionary(terminal::installed_places(files.drive),
                                                terminal::progress_line(stderr), why);
        if (made) dictionary = made->string();
    }
    return !dictionary ||
           terminal::dictionary_drive(*dictionary, files.drive, files.dictionary, error);
}

TmuxCommand popup_command(const std::string& pane, const PopupPlace& place,
                          const std::string& socket) {
    return {"display-popup",
            "-E",
            "-B",
            "-t",
            pane,
            "-x",
            "#{e|+:#{popup_pane_left}," + std::to_string(place.window.left) + "}",
            "-y",
            "#{e|+:#{popup_pane_top}," + std::to_string(place.window.top) + "}",
            "-w",
            std::to_string(terminal::kPcColumns),
            "-h",
            std::to_string(place.rows),
            popup_program(),
            socket};
}

// The pop-up's terminal in raw mode, as the wrapper has the user's.
int raw_terminal(int fd) {
    termios modes;
    if (fd >= 0 && tcgetattr(fd, &modes) == 0) {
        termios raw = terminal::raw_mode_of(modes);
        tcsetattr(fd, TCSANOW, &raw);
    }
    return fd;
}

} // namespace

int tmux_binding_main(const terminal::TerminalOptions& options) {
    std::vector<std::string> arguments;
    if (options.drive) arguments.insert(arguments.end(), {"--drive", *options.drive});
    if (options.hotkey) arguments.insert(arguments.end(), {"--hotkey", options.hotkey_name});
    if (!options.eight_bit_alt) arguments.push_back("--keep-nbsp");
    if (options.dictionary) {
        std::error_code ec;
        fs::path d = fs::absolute(*options.dictionary, ec);
        // A path keeps naming the file from the pane's folder; a bare name is looked for on C:.
        arguments.push_back(fs::exists(d, ec) ? d.string() : *options.dictionary);
    }
    std::string key = kDefaultKey;
    if (options.hotkey) {
        std::optional<std::string> name = tmux_key_name(*options.hotkey);
        if (!name) return fail("tmux has no name for the key " + options.hotkey_name);
        key = *name;
    }
    std::fputs(tmux_binding(key, own_path(), arguments).c_str(), stdout);
    return 0;
}

int tmux_main(const terminal::TerminalOptions& options) {
    const char* inside = std::getenv("TMUX");
    if (!inside || !*inside)
        return fail("--tmux works inside tmux only (TMUX is not set); zant --tmux-binding "
                    "gives the line for tmux.conf");
    const std::string& pane = *options.tmux_pane;
    if (!is_pane_id(pane)) return fail("--tmux " + pane + ": not a pane id such as %3");

    // What the binding's run-shell told of the pane, else asked now with its text.
    std::string told, captured;
    bool have_text = false;
    if (options.tmux_view) {
        told = *options.tmux_view;
    } else {
        TmuxResult asked = run_tmux({pane_view_query(pane), pane_text_query(pane, PaneView{})});
        if (asked.exit_code != 0) return fail("tmux cannot show pane " + pane);
        size_t end = std::min(asked.output.find('\n'), asked.output.size());
        told = asked.output.substr(0, end);
        captured = asked.output.substr(std::min(end + 1, asked.output.size()));
        have_text = true;
    }
    std::string version = told.substr(0, told.find(' '));
    if (!has_popups(version))
        return fail("needs tmux 3.2 or later for its pop-ups (this is tmux " + version + ")");
    std::optional<PaneView> view = parse_pane_view(told);
    if (!view) return fail("tmux did not tell what pane " + pane + " shows");
    if (view->columns < terminal::kMinimumColumns || view->rows < kWindowRows)
        return fail("needs a pane of at least 80 columns and 15 rows (this one has " +
                    std::to_string(view->columns) + "x" + std::to_string(view->rows) + ")");

    // The pane's text, taken before the pop-up is asked for only when its place depends on it;
    // else tmux gives it while ZANT is loaded.
    std::optional<terminal::ChildScreen> screen;
    RunningTmux text;
    auto show_text = [&] {
        if (!have_text || view->copy_mode) {
            if (text.pid < 0) text = start_tmux_reading({pane_text_query(pane, *view)});
            captured = finish_tmux(text).output;
        }
        show_pane_text(captured, *screen);
    };
    bool text_first = place_needs_text(*view);
    if (text_first) {
        screen.emplace(view->rows, view->columns);
        show_text();
    }
    PopupPlace place = popup_place(*view, text_first ? &*screen : nullptr);
    TerminalHandoff handoff;
    std::string error;
    if (!handoff.listen(error)) return fail(error);
    // tmux starts the pop-up while the PC makes ZANT's window ready.
    pid_t popup = start_tmux({popup_command(pane, place, handoff.socket_path().string())});
    if (popup < 0) return fail("cannot run tmux");
    if (!text_first) {
        if (!have_text || view->copy_mode)
            text = start_tmux_reading({pane_text_query(pane, *view)});
        // Made while tmux starts the pop-up and gives the text: a large pane's takes a millisecond.
        screen.emplace(view->rows, view->columns);
    }

    ZantFiles files;
    if (!zant_files(options, files, error)) return fail(error);
    sim::MachineConfig config;
    config.drives['C'] = files.drive;
    if (files.dictionary.letter) config.drives[files.dictionary.letter] = files.dictionary.folder;
    sim::Machine pc(config);
    sim::RunResult zant = apps::load_zant(pc, files.dictionary.dos_name);
    if (zant.outcome != sim::Outcome::resident) {
        std::fputs(terminal::utf8_of_cp866_text(pc.console_output()).c_str(), stderr);
        std::fputs("\n", stderr);
        return zant.exit_code;
    }
    if (!text_first) show_text();

    PopupSession session(pc, *view, place, *screen, {options.hotkey, options.eight_bit_alt});
    bool popup_running = true;
    auto coming = [&] {
        int status;
        if (popup_running && waitpid(popup, &status, WNOHANG) == popup) popup_running = false;
        return popup_running;
    };
    bool shown = session.run(
        [&](std::string& e) {
            return raw_terminal(handoff.take_terminal(kPopupStartMs, coming, e));
        },
        error);
    handoff.finish();
    if (popup_running) wait_for_tmux(popup);
    if (!shown) return fail(error);
    std::vector<TmuxCommand> typing = typing_commands(pane, view->copy_mode, session.typed());
    if (!typing.empty() && run_tmux(typing).exit_code != 0)
        return fail("tmux could not type into pane " + pane);
    return 0;
}

} // namespace tmux
