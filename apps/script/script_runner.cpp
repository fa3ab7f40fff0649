#include "apps/script/script_runner.h"

#include "apps/script/screen_text.h"
#include "platform/bios_data_area.h"
#include "platform/ports.h"
#include "platform/sim/machine.h"
#include "platform/sim/text_program.h"
#include "resident/zant.h"

#include <fstream>
#include <memory>
#include <optional>
#include <sstream>

namespace script {

namespace sim = platform::sim;

namespace {

constexpr char kZantPath[] = "C:\\ZANT.EXE";
constexpr char kForegroundPath[] = "C:\\VIEW.COM";
constexpr uint16_t kZantStack = 1700;
constexpr int kColumns = 80;
constexpr int kExitStepFailed = 2;

struct StepFailure {
    std::string message;
};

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
        lines.push_back(line.substr(0, kColumns));
    }
    return lines;
}

bool is_configuration(StepKind kind) {
    return kind == StepKind::adapter || kind == StepKind::mode || kind == StepKind::rows ||
           kind == StepKind::dos;
}

bool is_foreground_setting(StepKind kind) {
    return kind == StepKind::text || kind == StepKind::cursor || kind == StepKind::hide_cursor;
}

class ScriptRun {
  public:
    ScriptRun(const Script& script, const RunnerOptions& options, std::ostream& out)
        : steps_(script.steps), options_(options), out_(out) {
        config_.drives['C'] = options.drive;
    }

    // The line of the step that failed, with its complaint.
    std::optional<ScriptError> run();

  private:
    void run_step(const Step& step);
    void configure(const Step& step);
    void set_foreground(const Step& step);
    void start_zant(const Step& step);
    void start_foreground();
    bool idle(sim::Machine& machine);
    bool time_must_pass(sim::Machine& machine);
    void queue(const Step& step);
    void report(const Step& step);
    void print_screen(bool attributes);
    sim::Machine& machine();

    const std::vector<Step>& steps_;
    const RunnerOptions& options_;
    std::ostream& out_;
    sim::MachineConfig config_;
    std::unique_ptr<sim::Machine> machine_;
    sim::TextProgram::Options foreground_;
    bool foreground_started_ = false;
    uint16_t foreground_psp_ = 0;
    size_t next_ = 0;
    size_t tones_reported_ = 0;
    std::optional<sim::RunResult> last_start_;
    std::optional<ScriptError> failure_;
    int line_ = 0; // of the step running, which a failure of the PC is blamed on
};

sim::Machine& ScriptRun::machine() {
    if (!machine_) machine_ = std::make_unique<sim::Machine>(config_);
    return *machine_;
}

std::optional<ScriptError> ScriptRun::run() {
    while (next_ < steps_.size() && !failure_) {
        const Step& step = steps_[next_++];
        line_ = step.line;
        try {
            run_step(step);
        } catch (const StepFailure& failure) {
            failure_ = ScriptError{step.line, failure.message};
        } catch (const std::exception& fault) {
            failure_ = ScriptError{line_, std::string("the PC failed: ") + fault.what()};
        }
    }
    return failure_;
}

void ScriptRun::run_step(const Step& step) {
    if (is_configuration(step.kind)) return configure(step);
    if (step.kind == StepKind::start) return start_zant(step);
    if (is_foreground_setting(step.kind)) return set_foreground(step);
    if (foreground_started_) throw StepFailure{"the foreground program has ended"};
    --next_; // the foreground program's idle calls run the steps from this one on
    start_foreground();
}

void ScriptRun::configure(const Step& step) {
    if (machine_) throw StepFailure{"the PC is built already: configure it before everything else"};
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
    default:
        config_.dos = step.dos;
        break;
    }
}

void ScriptRun::set_foreground(const Step& step) {
    if (foreground_started_) throw StepFailure{"the foreground program runs already"};
    switch (step.kind) {
    case StepKind::text: {
        std::filesystem::path file = step.argument;
        if (file.is_relative()) file = options_.script_path.parent_path() / file;
        foreground_.lines = text_lines(read_file(file));
        break;
    }
    case StepKind::cursor:
        foreground_.cursor_row = uint8_t(step.number);
        foreground_.cursor_column = uint8_t(step.column);
        break;
    default:
        foreground_.hide_cursor = true;
        break;
    }
}

void ScriptRun::start_zant(const Step& step) {
    if (foreground_started_) throw StepFailure{"start comes before the keys"};
    sim::Machine& pc = machine();
    pc.clear_console_output();
    last_start_ = pc.run<resident::Zant>(kZantPath, step.argument,
                                         sim::LoadOptions{.stack_bytes = kZantStack},
                                         static_cast<platform::Pc&>(pc));
    std::string printed = console_text(pc.console_output());
    out_ << printed;
    if (!printed.empty() && printed.back() != '\n') out_ << '\n';
}

void ScriptRun::start_foreground() {
    sim::Machine& pc = machine();
    foreground_started_ = true;
    pc.set_idle_hook([this](sim::Machine& m) { return idle(m); });
    pc.run<sim::TextProgram>(kForegroundPath, "", sim::LoadOptions{}, foreground_);
}

// ZANT's tone waits for ticks with HLT, and keys wait in the BIOS buffer while it does: the
// script's next step comes only when the PC waits for a key.
bool ScriptRun::time_must_pass(sim::Machine& pc) {
    constexpr uint8_t kSounding =
        platform::port_value::kSpeakerGate | platform::port_value::kSpeakerData;
    bool sounding = (pc.in(platform::port::kSystemControl)&kSounding) == kSounding;
    platform::FarAddress head{platform::bda::kKeyboardHead, platform::bda::kSegment};
    platform::FarAddress tail{platform::bda::kKeyboardTail, platform::bda::kSegment};
    return sounding || pc.read_word(head) != pc.read_word(tail);
}

bool ScriptRun::idle(sim::Machine& pc) {
    if (foreground_psp_ == 0) foreground_psp_ = pc.current_psp();
    if (time_must_pass(pc)) {
        pc.events().tick();
        return true;
    }
    while (next_ < steps_.size() && !failure_) {
        const Step& step = steps_[next_++];
        line_ = step.line;
        try {
            if (step.kind == StepKind::key || step.kind == StepKind::type ||
                step.kind == StepKind::wait) {
                queue(step);
                return true;
            }
            if (step.kind == StepKind::start || is_configuration(step.kind) ||
                is_foreground_setting(step.kind))
                run_step(step);
            else
                report(step);
        } catch (const StepFailure& failure) {
            failure_ = ScriptError{step.line, failure.message};
        }
    }
    return false;
}

void ScriptRun::queue(const Step& step) {
    sim::EventQueue& events = machine().events();
    if (step.kind == StepKind::wait) {
        events.tick(step.number);
    } else if (step.kind == StepKind::type) {
        events.type(step.argument);
    } else if (step.key.character) {
        events.type(std::string(1, char(*step.key.character)));
    } else {
        for (uint8_t held : step.key.held)
            events.make(held);
        events.press(step.key.scan);
        for (auto held = step.key.held.rbegin(); held != step.key.held.rend(); ++held)
            events.release(*held);
    }
}

void ScriptRun::print_screen(bool attributes) {
    sim::Machine& pc = machine();
    for (int row = 0; row < pc.rows(); ++row) {
        std::string cells;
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
    sim::Machine& pc = machine();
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
        auto* program = pc.program<sim::TextProgram>(foreground_psp_);
        out_ << typed_text(program ? program->characters() : std::string()) << '\n';
        break;
    }
    case StepKind::tone_query: {
        std::vector<sim::Tone> tones = pc.tones();
        if (tones_reported_ == tones.size()) out_ << "no tone\n";
        for (; tones_reported_ < tones.size(); ++tones_reported_)
            out_ << "tone " << tones[tones_reported_].frequency_hz << " Hz "
                 << tones[tones_reported_].length_ticks << " ticks\n";
        break;
    }
    default:
        if (!last_start_) throw StepFailure{"exit? needs a start before it"};
        if (last_start_->outcome == sim::Outcome::resident)
            out_ << "resident\n";
        else
            out_ << "exit code " << int(last_start_->exit_code) << '\n';
        break;
    }
}

} // namespace

int run_script(const Script& script, const RunnerOptions& options, std::ostream& out,
               std::ostream& err) {
    std::optional<ScriptError> failure = script.error;
    if (!failure) failure = ScriptRun(script, options, out).run();
    if (!failure) return 0;
    out.flush();
    err << options.script_path.string() << ':' << failure->line << ": " << failure->message << '\n';
    return kExitStepFailed;
}

int script_main(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err) {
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
