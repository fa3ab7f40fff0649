// The run-time environment of a program: what its start-up records and takes over, its exit hooks,
// its ordinary termination and its heap top.
#include "platform/sim/machine.h"

#include "platform/dos_functions.h"
#include "platform/interrupt_numbers.h"
#include "platform/sim/machine_parts.h"

namespace platform::sim {

namespace {

constexpr uint8_t kRecorded[] = {vec::kDivideError, vec::kNmi,           vec::kCtrlBreak,
                                 vec::kCtrlC,       vec::kCriticalError, vec::kCoprocessorError};
// Each number here must also be in kRecorded, because terminate puts these vectors back from what
// was recorded. Ctrl-Break and the critical error are recorded only, so terminate leaves them as
// they are.
constexpr uint8_t kTakenOver[] = {vec::kDivideError, vec::kNmi, vec::kCtrlC,
                                  vec::kCoprocessorError};

// Exit codes of the run-time's own handlers.
constexpr uint8_t kDivisionByZero = 200;
constexpr uint8_t kBreak = 255;

void divide_error(void* machine, Registers&) {
    static_cast<Machine*>(machine)->terminate(kDivisionByZero);
}
void ctrl_c(void* machine, Registers&) {
    static_cast<Machine*>(machine)->terminate(kBreak);
}
void ignore(void*, Registers&) {}

} // namespace

void Machine::Parts::start_runtime(ProgramRecord& program) {
    // Record before replacing: done later, startup_vector and terminate would hand back the
    // run-time's own handlers instead of those found at start-up.
    for (uint8_t n : kRecorded)
        program.startup_vectors[n] = sim::get_vector(memory, n);
    sim::set_vector(memory, vec::kDivideError, machine.bind_handler(divide_error, &machine));
    sim::set_vector(memory, vec::kCtrlC, machine.bind_handler(ctrl_c, &machine));
    FarAddress nothing = machine.bind_handler(ignore, &machine);
    sim::set_vector(memory, vec::kNmi, nothing);
    sim::set_vector(memory, vec::kCoprocessorError, nothing);
}

bool Machine::add_exit_hook(ExitHook hook, void* context) {
    ProgramRecord& r = parts_->running_program();
    // A full list refuses the hook and stays unchanged.
    if (r.exit_hooks.size() == Programs::kExitHooks) return false;
    r.exit_hooks.emplace_back(hook, context);
    return true;
}

void Machine::terminate(uint8_t exit_code) {
    ProgramRecord& r = parts_->running_program();
    while (!r.exit_hooks.empty()) {
        // The last hook added runs first. It is copied and removed before the call, so a hook that
        // calls terminate itself goes on with the remaining ones instead of running again, and a
        // hook added meanwhile runs next.
        auto [hook, context] = r.exit_hooks.back();
        r.exit_hooks.pop_back();
        hook(context);
    }
    // Done after the hooks, which therefore still run with the vectors as the program left them.
    for (uint8_t n : kTakenOver)
        set_vector(n, r.startup_vectors[n]);
    Registers regs{};
    regs.set_ah(dos_fn::kExit);
    regs.set_al(exit_code);
    interrupt(vec::kDos, regs);
    // terminate must not return to its caller, so coming back from the DOS call is a fault.
    fault("DOS did not end the program");
}

FarAddress Machine::heap_top() {
    return parts_->running_program().heap_top;
}

void Machine::set_heap_top(FarAddress top) {
    parts_->running_program().heap_top = top;
}

FarAddress Machine::startup_vector(uint8_t number) {
    auto& recorded = parts_->running_program().startup_vectors;
    // A lookup with find, so that asking for an unrecorded number gives kNil and adds no entry.
    auto it = recorded.find(number);
    return it == recorded.end() ? kNil : it->second;
}

} // namespace platform::sim
