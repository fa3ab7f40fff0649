#include "apps/tmux/tmux_main.h"

#include "apps/load_zant.h"
#include "apps/terminal/drive_folders.h"
#include "apps/terminal/first_run_setup.h"
#include "apps/terminal/screen_charset.h"
#include "apps/terminal/user_terminal.h"
#include "apps/tmux/pane_text_file.h"
#include "apps/tmux/pane_typing.h"
#include "apps/tmux/pane_view.h"
#include "apps/tmux/popup_session.h"
#include "apps/tmux/tmux_binding.h"
#include "apps/tmux/tmux_command.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <termios.h>
#include <unistd.h>

namespace tmux {

namespace sim = platform::sim;
namespace fs = std::filesystem;

namespace {

constexpr char kDefaultKey[] = "M-Space";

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

// A pane id as tmux gives #{pane_id}: '%' and digits.
bool is_pane_id(const std::string& pane) {
    return pane.size() > 1 && pane[0] == '%' &&
           pane.find_first_not_of("0123456789", 1) == std::string::npos;
}

// The options given with --tmux-binding or --tmux that the zant in the pop-up runs with too.
std::vector<std::string> carried_arguments(const terminal::TerminalOptions& options) {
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
    return arguments;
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

// What the pane's view told; the view, else `error`.
std::optional<PaneView> checked_view(const std::string& told, std::string& error) {
    std::string version = told.substr(0, told.find(' '));
    if (!has_popups(version)) {
        error = "needs tmux 3.2 or later for its pop-ups (this is tmux " + version + ")";
        return std::nullopt;
    }
    std::optional<PaneView> view = parse_pane_view(told);
    if (!view) {
        error = "tmux did not tell what the pane shows";
    } else if (view->columns < terminal::kMinimumColumns || view->rows < kWindowRows) {
        error = "needs a pane of at least 80 columns and 15 rows (this one has " +
                std::to_string(view->columns) + "x" + std::to_string(view->rows) + ")";
        view.reset();
    }
    return view;
}

// The PC's left column as the wrapper places it, `line` the pane's row of the cursor.
int left_by_cursor_row(const PaneView& view, const std::string& line) {
    terminal::ChildScreen cursor_row(1, view.columns);
    show_pane_text(line, cursor_row);
    return pc_left_column(view, &cursor_row);
}

// The same from the pane's rows from the PC's top on, as the binding saves them.
int left_by_pc_rows(const PaneView& view, const std::string& rows) {
    if (!place_needs_text(view)) return 0;
    return left_by_cursor_row(
        view, captured_line(rows, view.cursor.row - popup_place(view, 0).window.top));
}

// The pop-up at `place` with zant in it (an argument vector: no shell), as the binding opens it
// itself.
TmuxCommand popup_command(const std::string& pane, const std::string& told, const PopupPlace& place,
                          const terminal::TerminalOptions& options) {
    TmuxCommand popup = {"display-popup",
                         "-EE",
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
                         own_path(),
                         "--tmux",
                         pane,
                         "--tmux-view",
                         told,
                         "--tmux-popup",
                         std::to_string(place.window.left)};
    if (options.tmux_text) popup.insert(popup.end(), {"--tmux-text", *options.tmux_text});
    std::vector<std::string> carried = carried_arguments(options);
    popup.insert(popup.end(), carried.begin(), carried.end());
    return popup;
}

// The terminal's modes as they were, back when zant is done (its messages need them).
class RawTerminal {
  public:
    explicit RawTerminal(int fd) : fd_(fd) {
        if (tcgetattr(fd_, &cooked_) != 0) {
            fd_ = -1;
            return;
        }
        termios raw = terminal::raw_mode_of(cooked_);
        tcsetattr(fd_, TCSANOW, &raw);
    }
    RawTerminal(const RawTerminal&) = delete;
    RawTerminal& operator=(const RawTerminal&) = delete;
    ~RawTerminal() {
        if (fd_ >= 0) tcsetattr(fd_, TCSANOW, &cooked_);
    }

  private:
    int fd_;
    termios cooked_{};
};

// The pop-up where the word at the cursor puts it, when the binding's formats (which know no
// word) put it elsewhere: tmux opens no pop-up over a client's open one, so this one is closed
// first, which ends this zant; the new one's zant takes the pane's text on.
bool open_again(const terminal::TerminalOptions& options, const std::string& pane,
                const std::string& told, const PaneView& view, int left, std::string& error) {
    TmuxCommand close = {"display-popup", "-C", "-t", pane};
    TmuxCommand popup = popup_command(pane, told, popup_place(view, left), options);
    if (run_tmux({close, popup}).exit_code == 0) return true;
    error = "tmux could not open the pop-up again over pane " + pane;
    return false;
}

// In the pop-up, its terminal zant's own: the look-up and then the typing into the pane. The
// pane's text under the PC's screen comes while the PC loads ZANT. False with `error`.
bool look_up_in_popup(const terminal::TerminalOptions& options, const std::string& pane,
                      const std::string& told, const PaneView& view, std::string& error) {
    PopupPlace place = popup_place(view, *options.tmux_popup_left);
    int rows = pc_rows_on_pane(view, place);
    std::optional<std::string> saved;
    if (options.tmux_text) saved = read_pane_text(*options.tmux_text);
    int exact = saved ? left_by_pc_rows(view, *saved) : place.window.left;
    if (exact != place.window.left) return open_again(options, pane, told, view, exact, error);
    if (options.tmux_text) remove_pane_text(*options.tmux_text);
    RunningTmux text;
    if (!saved) {
        text = start_tmux_reading({pane_text_query(pane, view, place.window.top, rows)});
        if (text.pid < 0) {
            error = "cannot run tmux";
            return false;
        }
        // tmux could not save the text there: the folder is made again for the next time.
        std::string unmade;
        if (options.tmux_text)
            make_private_folder(fs::path(*options.tmux_text).parent_path(), unmade);
    }
    terminal::ChildScreen screen(rows, pc_columns_on_pane(view, place));

    ZantFiles files;
    if (!zant_files(options, files, error)) return false;
    sim::MachineConfig config;
    config.drives['C'] = files.drive;
    if (files.dictionary.letter) config.drives[files.dictionary.letter] = files.dictionary.folder;
    sim::Machine pc(config);
    sim::RunResult zant = apps::load_zant(pc, files.dictionary.dos_name);
    if (zant.outcome != sim::Outcome::resident) {
        error = terminal::utf8_of_cp866_text(pc.console_output());
        return false;
    }
    if (!saved) {
        TmuxResult captured = finish_tmux(text);
        if (captured.exit_code != 0) {
            error = "tmux cannot show pane " + pane;
            return false;
        }
        saved = captured.output;
        exact = left_by_pc_rows(view, *saved);
        if (exact != place.window.left) return open_again(options, pane, told, view, exact, error);
    }
    show_pane_text(*saved, screen);

    PopupSession session(pc, view, place, screen, {options.hotkey, options.eight_bit_alt});
    if (!session.run(STDIN_FILENO, error)) return false;
    std::vector<TmuxCommand> typing = typing_commands(pane, view.copy_mode, session.typed());
    if (!typing.empty() && run_tmux(typing).exit_code != 0) {
        error = "tmux could not type into pane " + pane;
        return false;
    }
    return true;
}

// The keys typed while ZANT loads wait for it, unechoed; a message comes with the modes as
// they were.
int popup_main(const terminal::TerminalOptions& options, const std::string& pane,
               const std::string& told, const PaneView& view) {
    std::string error;
    bool done;
    {
        RawTerminal raw(STDIN_FILENO);
        done = look_up_in_popup(options, pane, told, view, error);
    }
    return done ? 0 : fail(error);
}

// Outside the pop-up: the place found (with the word at the cursor when it needs it), tmux opens
// the pop-up with zant in it and waits until it has closed.
int open_popup(const terminal::TerminalOptions& options, const std::string& pane,
               const std::string& told, const PaneView& view) {
    int left = 0;
    std::optional<std::string> saved;
    // The saved rows begin at the PC's top row; the zant in the pop-up takes them.
    if (options.tmux_text) saved = read_pane_text(*options.tmux_text);
    if (saved) {
        left = left_by_pc_rows(view, *saved);
    } else if (place_needs_text(view)) {
        TmuxResult text = run_tmux({pane_text_query(pane, view, view.cursor.row, 1)});
        if (text.exit_code != 0) return fail("tmux cannot show pane " + pane);
        left = left_by_cursor_row(view, text.output);
    }
    PopupPlace place = popup_place(view, left);
    if (run_tmux({popup_command(pane, told, place, options)}).exit_code != 0) {
        if (options.tmux_text) take_pane_text(*options.tmux_text); // no pop-up took it
        return fail("tmux could not open a pop-up over pane " + pane);
    }
    return 0;
}

} // namespace

int tmux_binding_main(const terminal::TerminalOptions& options) {
    std::string key = kDefaultKey;
    if (options.hotkey) {
        std::optional<std::string> name = tmux_key_name(*options.hotkey);
        if (!name) return fail("tmux has no name for the key " + options.hotkey_name);
        key = *name;
    }
    std::string error;
    fs::path folder = pane_text_folder();
    if (!make_private_folder(folder, error)) return fail(error);
    std::fputs(tmux_binding(key, own_path(), carried_arguments(options), folder.string()).c_str(),
               stdout);
    return 0;
}

int tmux_main(const terminal::TerminalOptions& options) {
    const char* inside = std::getenv("TMUX");
    if (!inside || !*inside)
        return fail("--tmux works inside tmux only (TMUX is not set); zant --tmux-binding "
                    "gives the line for tmux.conf");
    const std::string& pane = *options.tmux_pane;
    if (!is_pane_id(pane)) return fail("--tmux " + pane + ": not a pane id such as %3");
    // What the binding told of the pane, else asked now.
    std::string told;
    if (options.tmux_view) {
        told = *options.tmux_view;
    } else {
        TmuxResult asked = run_tmux({pane_view_query(pane)});
        if (asked.exit_code != 0) return fail("tmux cannot show pane " + pane);
        told = asked.output.substr(0, asked.output.find('\n'));
    }
    std::string error;
    std::optional<PaneView> view = checked_view(told, error);
    if (!view) {
        if (options.tmux_text) take_pane_text(*options.tmux_text); // no pop-up will take it
        return fail(error);
    }
    if (options.tmux_popup_left) return popup_main(options, pane, told, *view);
    return open_popup(options, pane, told, *view);
}

} // namespace tmux
