/*
 * Runs a list of prepared steps against a simulated PC while a foreground program reads keys on
 * it. The queueing methods only store closures in a deque. run fills out the program's text,
 * installs idle as the machine's hook and starts the program; idle then takes steps from the front
 * as the PC waits. start_zant and changes to the foreground options belong before run. Steps still
 * queued when the program ends are reported by throwing StepsLeft.
 */
#include "apps/script/session.h"

#include <algorithm>
#include <cstdio>
#include <stdexcept>

namespace script {

namespace sim = platform::sim;

namespace {

constexpr char kForegroundPath[] = "C:\\VIEW.COM";
constexpr int kScreenColumns = 80;

std::string key_step_name(const KeyPress& key) {
    char name[32];
    if (key.character)
        std::snprintf(name, sizeof name, "key of character %02Xh", unsigned(*key.character));
    else
        std::snprintf(name, sizeof name, "key of scan code %02Xh", unsigned(key.scan));
    return name;
}

} // namespace

Session::Session(const sim::MachineConfig& config)
    : machine_(std::make_unique<sim::Machine>(config)) {}

sim::RunResult Session::start_zant(std::string_view arguments, std::string_view path) {
    // running_ is never cleared, so this refuses a start after run has returned as well.
    if (running_) throw std::logic_error("ZANT starts before the foreground program");
    sim::RunResult result = apps::load_zant(*machine_, arguments, path);
    // Only a resident outcome is remembered; a later start that exits leaves the earlier PSP in
    // place.
    if (result.outcome == sim::Outcome::resident) zant_psp_ = result.psp;
    return result;
}

resident::Zant* Session::zant() {
    // A PSP of 0 stands for no resident copy yet.
    return zant_psp_ == 0 ? nullptr : machine_->program<resident::Zant>(zant_psp_);
}

sim::TextProgram* Session::foreground_program() {
    return foreground_psp_ == 0 ? nullptr : machine_->program<sim::TextProgram>(foreground_psp_);
}

void Session::queue(std::function<void()> action, bool queues_events, std::string name) {
    // The number counts every step ever queued, so a name reads like "step 3 (wait of 2 ticks)".
    steps_.push_back({std::move(action), queues_events,
                      "step " + std::to_string(++steps_queued_) + " (" + name + ")"});
}

void Session::key(const KeyPress& key) {
    queue_key(key, key_step_name(key));
}

void Session::queue_key(const KeyPress& key, std::string name) {
    queue(
        [this, key] {
            sim::EventQueue& events = machine_->events();
            // A character is typed as such, and the held keys and scan code are then ignored.
            if (key.character) {
                events.type(std::string(1, char(*key.character)));
                return;
            }
            for (uint8_t held : key.held)
                events.make(held);
            events.press(key.scan);
            // Held keys are let go in reverse order, the last one pressed first, after the key
            // itself.
            for (auto held = key.held.rbegin(); held != key.held.rend(); ++held)
                events.release(*held);
        },
        true, std::move(name));
}

void Session::key(std::string_view name) {
    std::optional<KeyPress> key_press = parse_key_name(name);
    // An unknown name fails here, while queueing, not later when the step would run.
    if (!key_press) throw std::invalid_argument("no key is named " + std::string(name));
    queue_key(*key_press, "key " + std::string(name));
}

void Session::type(std::string_view cp866) {
    // The text is copied into the closure, since the caller's view may be gone when the step runs.
    queue([this, text = std::string(cp866)] { machine_->events().type(text); }, true,
          "type of " + std::to_string(cp866.size()) + " characters");
}

void Session::wait(unsigned ticks) {
    queue([this, ticks] { machine_->events().tick(ticks); }, true,
          "wait of " + std::to_string(ticks) + " ticks");
}

void Session::then(std::function<void()> check) {
    queue(std::move(check), false, "check");
}

// The program's text covers the whole screen, so that nothing printed before it (ZANT's start-up
// messages) shows through.
void Session::run() {
    std::vector<std::string>& lines = foreground_.lines;
    // Only ever grows the text: 3 lines on a 25-row screen gain 22 empty ones, and extra lines
    // stay.
    lines.resize(std::max(lines.size(), size_t(machine_->rows())));
    for (std::string& line : lines)
        line.resize(std::max(line.size(), size_t(kScreenColumns)), ' ');
    running_ = true;
    machine_->set_idle_hook([this](sim::Machine& m) { return idle(m); });
    machine_->run<sim::TextProgram>(kForegroundPath, "", sim::LoadOptions{}, foreground_);
    if (!steps_.empty())
        throw StepsLeft(steps_queued_ - steps_.size(),
                        "the foreground program ended before " + steps_.front().name + " ran (" +
                            std::to_string(steps_.size()) + " of " + std::to_string(steps_queued_) +
                            " steps left)");
}

// ZANT's tone waits for ticks with HLT: time passes there by itself, and the next step waits
// until the PC waits for a key.
bool Session::time_must_pass() {
    return machine_->waiting_for() == sim::Wait::time;
}

bool Session::idle(sim::Machine& machine) {
    // Noted at the first idle call because the machine's run does not return until the program has
    // ended.
    if (foreground_psp_ == 0) foreground_psp_ = machine.current_psp();
    if (time_must_pass()) {
        // One tick at a time, so that the kind of wait is looked at again before more time passes.
        machine.events().tick();
        return true;
    }
    while (!steps_.empty()) {
        StepAction step = std::move(steps_.front());
        // Removed before it runs, so a step that has begun is not counted among those left.
        steps_.pop_front();
        step.action();
        // Checks run on in a row; a step that queued events returns, so that the PC handles them
        // before the next step.
        if (step.queues_events) return true;
    }
    return false;
}

} // namespace script
