#include "apps/script/session.h"

#include <algorithm>
#include <stdexcept>

namespace script {

namespace sim = platform::sim;

namespace {

constexpr char kForegroundPath[] = "C:\\VIEW.COM";
constexpr int kScreenColumns = 80;

} // namespace

Session::Session(const sim::MachineConfig& config)
    : machine_(std::make_unique<sim::Machine>(config)) {}

sim::RunResult Session::start_zant(std::string_view arguments, std::string_view path) {
    if (running_) throw std::logic_error("ZANT starts before the foreground program");
    sim::RunResult result = apps::load_zant(*machine_, arguments, path);
    if (result.outcome == sim::Outcome::resident) zant_psp_ = result.psp;
    return result;
}

resident::Zant* Session::zant() {
    return zant_psp_ == 0 ? nullptr : machine_->program<resident::Zant>(zant_psp_);
}

sim::TextProgram* Session::foreground_program() {
    return foreground_psp_ == 0 ? nullptr : machine_->program<sim::TextProgram>(foreground_psp_);
}

void Session::key(const KeyPress& key) {
    steps_.push_back({[this, key] {
                          sim::EventQueue& events = machine_->events();
                          if (key.character) {
                              events.type(std::string(1, char(*key.character)));
                              return;
                          }
                          for (uint8_t held : key.held)
                              events.make(held);
                          events.press(key.scan);
                          for (auto held = key.held.rbegin(); held != key.held.rend(); ++held)
                              events.release(*held);
                      },
                      true});
}

void Session::key(std::string_view name) {
    std::optional<KeyPress> key_press = parse_key_name(name);
    if (!key_press) throw std::invalid_argument("no key is named " + std::string(name));
    key(*key_press);
}

void Session::type(std::string_view cp866) {
    steps_.push_back({[this, text = std::string(cp866)] { machine_->events().type(text); }, true});
}

void Session::wait(unsigned ticks) {
    steps_.push_back({[this, ticks] { machine_->events().tick(ticks); }, true});
}

void Session::then(std::function<void()> check) {
    steps_.push_back({std::move(check), false});
}

// The program's text covers the whole screen, so that nothing printed before it (ZANT's start-up
// messages) shows through.
void Session::run() {
    std::vector<std::string>& lines = foreground_.lines;
    lines.resize(std::max(lines.size(), size_t(machine_->rows())));
    for (std::string& line : lines)
        line.resize(std::max(line.size(), size_t(kScreenColumns)), ' ');
    running_ = true;
    machine_->set_idle_hook([this](sim::Machine& m) { return idle(m); });
    machine_->run<sim::TextProgram>(kForegroundPath, "", sim::LoadOptions{}, foreground_);
}

// ZANT's tone waits for ticks with HLT: time passes there by itself, and the next step waits
// until the PC waits for a key.
bool Session::time_must_pass() {
    return machine_->waiting_for() == sim::Wait::time;
}

bool Session::idle(sim::Machine& machine) {
    if (foreground_psp_ == 0) foreground_psp_ = machine.current_psp();
    if (time_must_pass()) {
        machine.events().tick();
        return true;
    }
    while (!steps_.empty()) {
        StepAction step = std::move(steps_.front());
        steps_.pop_front();
        step.action();
        if (step.queues_events) return true;
    }
    return false;
}

} // namespace script
