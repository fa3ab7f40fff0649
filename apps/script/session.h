// A session on a fresh simulated PC: ZANT started as C:\ZANT.EXE, then a foreground program that
// shows a text and reads keys through INT 16h, and a list of steps (keys, ticks, checks) that run
// one after another whenever the PC waits for a key. Time passes by itself while the PC waits for
// time (ZANT's tone), so a step always sees the keys before it handled completely.
#pragma once

#include "apps/load_zant.h"
#include "apps/script/script.h"
#include "platform/sim/machine.h"
#include "platform/sim/text_program.h"
#include "resident/zant.h"

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace script {

// The foreground program ended while steps were still queued: a check among them never ran.
class StepsLeft : public std::runtime_error {
  public:
    StepsLeft(size_t first, const std::string& message)
        : std::runtime_error(message), first_(first) {}
    size_t first_step() const { return first_; } // counted from 0 in the order queued

  private:
    size_t first_;
};

class Session {
  public:
    explicit Session(const platform::sim::MachineConfig& config);

    platform::sim::Machine& machine() { return *machine_; }

    // Runs ZANT's start-up with this command tail, as the program file `path`; what it printed is
    // in the machine's console output. Comes before `run`.
    platform::sim::RunResult start_zant(std::string_view arguments,
                                        std::string_view path = apps::kProgramPath);
    // The resident copy, once one has gone resident.
    resident::Zant* zant();

    // What the foreground program shows; set before `run`.
    platform::sim::TextProgram::Options& foreground() { return foreground_; }
    platform::sim::TextProgram* foreground_program();

    void key(const KeyPress& key);
    void key(std::string_view name); // a key name as parse_key_name takes it
    void type(std::string_view cp866);
    void wait(unsigned ticks);
    void then(std::function<void()> check);

    // Starts the foreground program and runs the steps; returns when they are done, and throws
    // StepsLeft when the program ended before them.
    void run();
    bool running() const { return running_; }

  private:
    bool idle(platform::sim::Machine& machine);
    bool time_must_pass();

    std::unique_ptr<platform::sim::Machine> machine_;
    platform::sim::TextProgram::Options foreground_;
    uint16_t foreground_psp_ = 0;
    uint16_t zant_psp_ = 0;
    bool running_ = false;
    // A step queues events (and then the PC runs) or checks (and the next step follows at once).
    struct StepAction {
        std::function<void()> action;
        bool queues_events;
        std::string name; // what a failure says of it
    };
    void queue(std::function<void()> action, bool queues_events, std::string name);
    void queue_key(const KeyPress& key, std::string name);

    std::deque<StepAction> steps_;
    size_t steps_queued_ = 0;
};

} // namespace script
