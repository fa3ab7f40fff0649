/*
 * Runs a parsed key script on a simulated PC and prints what it asks for. ScriptRun first plans
 * the steps in order: configuration, foreground settings and starts of ZANT take effect at once,
 * while keys, waits and output steps are queued in the Session. ScriptRun::run then starts the
 * foreground program, which works through that queue. A step that cannot run throws, and
 * run_script turns the exception into one message with the line ScriptRun was at. script_main
 * reads the options and the script file before all this.
 */
#include "apps/script/script_runner.h"

#include "apps/script/screen_text.h"
#include "apps/script/session.h"

#include <fstream>
#include <memory>
#include <optional>
#include <sstream>

namespace script {

namespace sim = platform::sim;

namespace {

constexpr int kColumns = 80;
// Also the exit code for wrong arguments and for a script that cannot be read.
constexpr int kExitStepFailed = 2;

// Not derived from std::exception, so run_script catches it apart from faults of the PC and prints
// its message without the "the PC failed" prefix. The line number comes from failing_line.
struct StepFailure {
    std::string message;
};

// Binary mode keeps the CP866 bytes and line ends as they are in the file.
std::string read_file(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw StepFailure{"cannot read " + path.string()};
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The lines of a CP866 text, their ends (CR LF or LF) taken off.
std::vector<std::string> text_lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // A CP866 character is one byte, so cutting at 80 bytes cuts at 80 screen columns; what is
        // longer is dropped without a message.
        lines.push_back(line.substr(0, kColumns));
    }
    return lines;
}

bool is_configuration(StepKind kind) {
    return kind == StepKind::adapter || kind == StepKind::mode || kind == StepKind::rows ||
           kind == StepKind::dos;
}

// Together with is_configuration and is_input this sorts the steps for plan. `start` is in none of
// the three and is tested there by itself; what remains are the output steps.
bool is_foreground_setting(StepKind kind) {
    return kind == StepKind::text || kind == StepKind::cursor || kind == StepKind::hide_cursor ||
           kind == StepKind::reads;
}

bool is_input(StepKind kind) {
    return kind == StepKind::key || kind == StepKind::type || kind == StepKind::wait;
}

// Set-up steps run as they come; the rest become steps of the session, run at its keyboard
// waits once the foreground program is started.
class ScriptRun {
  public:
    // Options and stream are kept by reference and must outlive the run. Drive C: is set here
    // because the configuration is read when the session is built.
    ScriptRun(const RunnerOptions& options, std::ostream& out) : options_(options), out_(out) {
        config_.drives['C'] = options.drive;
    }

    void plan(const Step& step);
    void run();
    int failing_line() const { return line_; }

  private:
    Session& session();
    void configure(const Step& step);
    void set_foreground(const Step& step);
    void start_zant(const Step& step);
    void queue(const Step& step);
    void report(const Step& step);
    void print_screen(bool attributes);

    const RunnerOptions& options_;
    std::ostream& out_;
    sim::MachineConfig config_;
    std::unique_ptr<Session> session_;
    // Set by the first key, wait or output step; from then on `start` and the foreground settings
    // are refused.
    bool foreground_planned_ = false;
    // How many of the PC's tones earlier `tone?` steps have printed.
    size_t tones_reported_ = 0;
    // Empty until a `start` step has run; a later start replaces it, so `exit?` tells of the last
    // one.
    std::optional<sim::RunResult> last_start_;
    // The line of the step running, which a failure of the PC is blamed on; and the line of each
    // step handed to the session, in order.
    int line_ = 0;
    // Indexed by StepsLeft::first_step, so its order must stay that of the session's queue.
    std::vector<int> session_lines_;
};

// Builds the PC on first use, from the configuration as it stands then. This is why configure
// refuses to work once a session exists.
Session& ScriptRun::session() {
    if (!session_) session_ = std::make_unique<Session>(config_);
    return *session_;
}

// Handles one step in script order. The line is noted first, so that a throw from any branch is
// blamed on this step.
void ScriptRun::plan(const Step& step) {
    line_ = step.line;
    if (is_configuration(step.kind)) return configure(step);
    if (step.kind == StepKind::start) return start_zant(step);
    if (is_foreground_setting(step.kind)) return set_foreground(step);
    foreground_planned_ = true;
    session_lines_.push_back(step.line);
    if (is_input(step.kind))
        queue(step);
    else
        session().then([this, step] {
            // Runs later, inside ScriptRun::run, when line_ still names a step planned after this
            // one; it is set again so that a failure in report gets the right line. The step is
            // captured by copy for the same reason: the call to plan is long over.
            line_ = step.line;
            report(step);
        });
}

void ScriptRun::run() {
    // A script of set-up steps alone, such as one `start`, ends here without starting the
    // foreground program.
    if (!foreground_planned_) return;
    try {
        session().run();
    } catch (const StepsLeft& left) {
        // StepsLeft is a std::runtime_error, so uncaught here it would be reported as a failure of
        // the PC. If its first step is 2, the third queued line is named.
        line_ = session_lines_.at(left.first_step());
        throw StepFailure{"the foreground program ended before this step ran"};
    }
}

void ScriptRun::configure(const Step& step) {
    if (session_) throw StepFailure{"the PC is built already: configure it before everything else"};
    switch (step.kind) {
    case StepKind::adapter:
        config_.adapter = step.adapter;
        break;
    case StepKind::mode:
        config_.video_mode = uint8_t(step.number);
        break;
    case StepKind::rows:
        config_.rows = uint8_t(step.number);
        break;
    // `dos` is what is left, since plan sends just the four configuration kinds here.
    default:
        config_.dos = step.dos;
        break;
    }
}

void ScriptRun::set_foreground(const Step& step) {
    if (foreground_planned_) throw StepFailure{"the foreground program runs already"};
    // Asking for the options builds the PC, so a configuration step after `text` or `cursor` is
    // refused.
    sim::TextProgram::Options& foreground = session().foreground();
    switch (step.kind) {
    case StepKind::text: {
        std::filesystem::path file = step.argument;
        // A relative name is looked up beside the script, not in the current folder. The file is
        // read while planning, so a missing one is reported before any key is pressed.
        if (file.is_relative()) file = options_.script_path.parent_path() / file;
        foreground.lines = text_lines(read_file(file));
        break;
    }
    case StepKind::cursor:
        foreground.cursor_row = uint8_t(step.number);
        foreground.cursor_column = uint8_t(step.column);
        break;
    case StepKind::reads:
        foreground.reading = step.reading;
        break;
    default:
        foreground.hide_cursor = true;
        break;
    }
}

void ScriptRun::start_zant(const Step& step) {
    if (foreground_planned_) throw StepFailure{"start comes before the keys and the output steps"};
    sim::Machine& pc = session().machine();
    // Without this, a second `start` would print the first one's output again.
    pc.clear_console_output();
    last_start_ = session().start_zant(step.argument);
    std::string printed = console_text(pc.console_output());
    out_ << printed;
    // Ends an unfinished line so that the next output starts on its own.
    if (!printed.empty() && printed.back() != '\n') out_ << '\n';
}

void ScriptRun::queue(const Step& step) {
    if (step.kind == StepKind::wait)
        session().wait(step.number);
    else if (step.kind == StepKind::type)
        session().type(step.argument);
    else
        session().key(step.key);
}

void ScriptRun::print_screen(bool attributes) {
    sim::Machine& pc = session().machine();
    for (int row = 0; row < pc.rows(); ++row) {
        std::string cells;
        // One byte is gathered for each cell: a row of attributes prints as 160 hexadecimal
        // digits, a row of characters as 80 glyphs.
        for (int column = 0; column < kColumns; ++column)
            cells.push_back(
                char(attributes ? pc.attribute(row, column) : pc.character(row, column)));
        out_ << (attributes
                     ? hex_bytes(reinterpret_cast<const uint8_t*>(cells.data()), cells.size())
                     : screen_glyphs(cells))
             << '\n';
    }
}

void ScriptRun::report(const Step& step) {
    sim::Machine& pc = session().machine();
    switch (step.kind) {
    case StepKind::screen:
        print_screen(false);
        break;
    case StepKind::attrs:
        print_screen(true);
        break;
    case StepKind::cursor_query: {
        sim::Cursor cursor = pc.cursor();
        out_ << "cursor " << int(cursor.row) << ' ' << int(cursor.column) << ' '
             << (cursor.visible() ? "visible" : "hidden") << '\n';
        break;
    }
    case StepKind::typed: {
        sim::TextProgram* program = session().foreground_program();
        // With no foreground program an empty line is printed, so the step still leaves its line
        // in the output.
        out_ << typed_text(program ? program->characters() : std::string()) << '\n';
        auto word = [](uint16_t key) {
            // High byte first, whatever the host's byte order: 0x1E61 prints as 1E61.
            const uint8_t bytes[] = {uint8_t(key >> 8), uint8_t(key)};
            return hex_bytes(bytes, sizeof bytes);
        };
        if (program)
            for (const sim::TextProgram::Mismatch& m : program->peek_mismatches())
                out_ << "a peek showed " << word(m.peeked) << ", the read gave " << word(m.read)
                     << '\n';
        break;
    }
    case StepKind::tone_query: {
        std::vector<sim::Tone> tones = pc.tones();
        // Reports what sounded since the last `tone?`: with three tones and one already printed,
        // the loop prints the second and third and leaves the count at three. Asked again at once,
        // it says "no tone".
        if (tones_reported_ == tones.size()) out_ << "no tone\n";
        for (; tones_reported_ < tones.size(); ++tones_reported_)
            out_ << "tone " << tones[tones_reported_].frequency_hz << " Hz "
                 << tones[tones_reported_].length_ticks << " ticks\n";
        break;
    }
    default:
        if (!last_start_)
            out_ << "not started\n";
        else if (last_start_->outcome == sim::Outcome::resident)
            out_ << "resident\n";
        else
            out_ << "exit code " << int(last_start_->exit_code) << '\n';
        break;
    }
}

} // namespace

int run_script(const Script& script, const RunnerOptions& options, std::ostream& out,
               std::ostream& err) {
    // A script with a parse error goes straight to the message: no PC is built and none of its
    // steps run.
    std::optional<ScriptError> failure = script.error;
    if (!failure) {
        // Declared outside the try block because the handlers ask it for the failing line.
        ScriptRun run(options, out);
        try {
            for (const Step& step : script.steps)
                run.plan(step);
            run.run();
        } catch (const StepFailure& step_failure) {
            failure = ScriptError{run.failing_line(), step_failure.message};
        } catch (const std::exception& fault) {
            failure =
                ScriptError{run.failing_line(), std::string("the PC failed: ") + fault.what()};
        }
    }
    if (!failure) return 0;
    // Pushes out what the earlier steps printed before the message is written to the other stream.
    out.flush();
    err << options.script_path.string() << ':' << failure->line << ": " << failure->message << '\n';
    return kExitStepFailed;
}

int script_main(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err) {
    // Drive C: is the current folder unless --drive names another; an option given twice takes its
    // last value.
    RunnerOptions options{std::filesystem::current_path(), {}};
    size_t i = 0;
    for (; i < arguments.size(); ++i) {
        if (arguments[i] == "--script" && i + 1 < arguments.size())
            options.script_path = arguments[++i];
        else if (arguments[i] == "--drive" && i + 1 < arguments.size())
            options.drive = arguments[++i];
        else
            break;
    }
    // The loop stops early at an unknown argument or at an option without its value, and both end
    // in the usage line.
    if (i != arguments.size() || options.script_path.empty()) {
        err << "usage: zant --script FILE [--drive DIR]\n";
        return kExitStepFailed;
    }
    std::ifstream in(options.script_path, std::ios::binary);
    if (!in) {
        err << "zant: cannot read " << options.script_path.string() << '\n';
        return kExitStepFailed;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return run_script(parse_script(text.str()), options, out, err);
}

} // namespace script
