// The programs in the PC's memory: for each, its PSP and environment, the code area its handlers
// are bound in, its object (placed in its block), its stack and heap top, and its run-time
// environment (exit hooks, the vectors its start-up recorded). A program's memory and object are
// given back only when nothing of it runs any more.
#pragma once

#include "platform/program.h"
#include "platform/sim/handler_table.h"
#include "platform/sim/machine.h"

#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace platform::sim {

// A program ended through DOS (exit, keep process, abort); the loader of `psp` catches it.
struct ProgramEnd {
    uint16_t psp;
    bool resident;
    uint8_t exit_code;
};

// The run stopped at a wait (the idle hook said so); the outermost run catches it.
struct RunStopped {};

struct ProgramRecord {
    uint16_t psp = 0;
    uint16_t environment = 0;
    CodeArea code;
    uint16_t data_segment = 0;
    FarAddress stack_top{};
    FarAddress heap_top{};
    Program* object = nullptr;
    void (*destroy)(Program*) = nullptr;
    std::vector<std::pair<ExitHook, void*>> exit_hooks;
    std::map<uint8_t, FarAddress> startup_vectors;
    bool main_running = false;
    bool release_pending = false; // its block was freed while its code ran
};

class Programs {
  public:
    static constexpr size_t kExitHooks = 16;

    ProgramRecord& add(uint16_t psp);
    ProgramRecord* find(uint16_t psp);
    // The program whose data segment holds `linear`.
    ProgramRecord* holding(uint32_t linear);
    std::vector<ProgramRecord*> all();
    void erase(uint16_t psp) { records_.erase(psp); }

  private:
    std::map<uint16_t, std::unique_ptr<ProgramRecord>> records_;
};

} // namespace platform::sim
