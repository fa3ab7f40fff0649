// The resident-program framework as a program uses it: start-up with the guards, the hotkey and its
// pop-up procedure, the registry of resident programs, going resident and removal.
//
// All of its state is in one `Framework` object that lives in the program's own data (so in the
// PC's memory), one per loaded program. It reaches the machine only through platform::Pc.
#pragma once

#include "framework/activation_state.h"
#include "framework/hotkeys.h"
#include "framework/resident_record.h"
#include "framework/vector_table.h"
#include "platform/pc.h"

namespace framework {

using platform::FarAddress;

// Work of the program's own that must be done at every timer tick.
using TickHook = void (*)(void* context);

// The calls a program makes, in the order a resident program makes them at start-up.
class Framework {
  public:
    // Before the program's first step: vector table, exit hooks, machine state, SideKick test,
    // guards. Ends the program (exit code 1, no message) on DOS older than 2.00.
    void framework_start(platform::Pc& pc);
    bool sidekick_present() const { return sidekick_present_ != 0; }
    // Puts the guards in place; does nothing when they are already there.
    void install_guards();

    // Registry (the query on INT 16h). `name` is a length-prefixed string.
    bool is_resident(const uint8_t* name);
    void register_resident(FarAddress name, FarAddress entry);

    // Hotkey: key word = scan code in the low byte, shift state in the high byte; `stack` is the
    // top of the stack the procedure runs on.
    bool add_hotkey(uint16_t key, PopupProcedure procedure, void* context, FarAddress stack,
                    bool calls_dos);
    void enable_hotkeys() { hotkeys_enabled_ = 1; }
    void disable_hotkeys() { hotkeys_enabled_ = 0; }
    // The timer guard calls `hook` at every tick, with interrupts disabled, before anything else.
    void set_tick_hook(TickHook hook, void* context) {
        tick_hook_ = hook;
        tick_context_ = context;
    }

    // The paragraphs from the PSP up to the one that holds the top of the heap.
    uint16_t resident_paragraphs();
    // Keep process; returns (false) only when the program did not stay resident.
    bool go_resident();
    // From inside a DOS-using pop-up: give back every vector, leave the registry, close handles
    // 0 to 19 and free the environment and the program's block. False: refused, nothing changed.
    bool remove_from_memory();
    // From inside a pop-up: abandon the procedure and resume the interrupted program.
    [[noreturn]] void escape_to_interrupted();

  private:
    // A guard's handler is bound with one of these, so that it knows its entry and the vector it
    // found when it was hooked. The guard keeps its own copy of that vector: a guard that started
    // the pop-up in which the program removed itself still has to pass its call on.
    struct GuardContext {
        Framework* framework;
        uint8_t entry;
        FarAddress previous;
    };

    // Start-up and exit
    bool record_machine_state();
    bool hook_guards();
    static void restore_vectors_at_exit(void* self);
    static void framework_exit_hook(void* self);

    // Guards
    static Framework& guard_owner(void* context, uint8_t& entry);
    static void service_guard(void* context, RegisterBlock& regs);
    static void timer_guard(void* context, RegisterBlock& regs);
    static void keyboard_guard(void* context, RegisterBlock& regs);
    static void keyboard_service_guard(void* context, RegisterBlock& regs);
    static void idle_guard(void* context, RegisterBlock& regs);
    bool hook(uint8_t number, uint8_t entry, platform::HandlerFunction guard);
    static uint16_t busy_bit(uint8_t entry) { return uint16_t(1u << (entry - 1)); }
    void pass_on(uint8_t entry, RegisterBlock& regs);
    void call_previous(uint8_t entry, RegisterBlock& regs);
    void count_down();
    bool try_activate(RegisterBlock& regs); // true: the pop-up ran
    bool raise_request();
    bool popup_waits_for_a_key();
    void swallow_keystroke();
    void answer_registry_query(RegisterBlock& regs);

    // Activation
    void activate(RegisterBlock& regs);
    void run_procedure(uint16_t resume_point);
    void dos_context_call();
    void switch_dos_context();
    void restore_dos_context();
    static void call_procedure(void* self);
    static void critical_error_answer(void* self, RegisterBlock& regs);
    static void return_at_once(void* self, RegisterBlock& regs);

    // Registry
    FarAddress ask_chain();
    FarAddress find_resident(const uint8_t* name);
    bool same_name(FarAddress name, const uint8_t* wanted);
    void unregister_resident();

    platform::Pc* pc_ = nullptr;

    // Vector table, guards and machine state
    VectorTable vectors_;
    GuardContext guard_contexts_[VectorTable::kEntries + 1];
    uint16_t busy_word_ = 0;
    uint8_t hooks_installed_ = 0;
    uint8_t sidekick_present_ = 0;
    uint16_t dos_version_ = 0;
    FarAddress indos_byte_{};
    FarAddress critical_error_byte_{};
    uint8_t dos2_mode_ = 0;
    FarAddress own_dta_{};
    uint16_t own_psp_ = 0;
    FarAddress start_vector_02_{};
    FarAddress start_vector_75_{};
    uint16_t start_stack_segment_ = 0;

    TickHook tick_hook_ = nullptr;
    void* tick_context_ = nullptr;

    // Pending request, hotkeys and the procedure slot
    uint16_t pending_ticks_ = 0;
    uint8_t active_slot_ = 0;
    uint8_t presses_kept_ = 0; // of the hotkey while its request was pending or running
    // Reads of the keyboard service in progress (turned into polling), and how many of them were
    // in progress when the running pop-up started: more now means the pop-up waits for a key.
    uint8_t reads_in_progress_ = 0;
    uint8_t reads_before_popup_ = 0;
    HotkeyTables hotkeys_{};
    ProcedureSlot slot_{};
    uint8_t hotkeys_enabled_ = 0;

    // Activation
    EscapeContext escape_{};
    SavedDosContext saved_dos_{};
    RegisterBlock block_{}; // the interrupted program's registers while its pop-up runs

    // Registry and residency
    ResidentRecord record_{};
    uint8_t registered_ = 0;
    uint8_t resident_ = 0;
    uint16_t registry_query_ = kRegistryQuery;
    uint8_t iret_ = 0xCF; // the service entry of a program that gives none
};

} // namespace framework
