// The simulated PC: 1 MiB of memory by far address, the vector table, native handlers bound to far
// addresses, the interrupt flag and the interrupt controller, timer, keyboard controller, speaker,
// display adapter, the BIOS services, DOS over host folders, and programs loaded side by side, each
// in its own DOS memory block with its object placed in that block.
//
// Time passes only where the PC waits; the next event then comes from `events()`, or, when there is
// none, from the idle hook. A machine holds no global state: build a fresh one for every run.
#pragma once

#include "platform/pc.h"
#include "platform/program.h"
#include "platform/sim/events.h"
#include "platform/sim/machine_config.h"

#include <functional>
#include <memory>
#include <new>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform::sim {

// The PC was made to do something that has no defined outcome: HLT with interrupts disabled, a call
// to an address with no code, a stack left unbalanced. It leaves the machine unusable.
struct MachineFault : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct LoadOptions {
    uint16_t stack_bytes = 2048;  // the program's stack, in its block after its object
    uint16_t heap_paragraphs = 0; // room for the heap after the stack
    uint16_t at_segment = 0;      // 0: the first free memory that fits; else the PSP's segment
};

enum class Outcome {
    exited,   // ended (main returned, Pc::terminate, INT 21h 4Ch)
    resident, // stayed resident (INT 21h 31h)
    stopped,  // the idle hook ended the run while the program waited
};

struct RunResult {
    Outcome outcome;
    uint8_t exit_code;
    uint16_t psp; // the program's PSP segment
};

// A tone of the speaker: from the moment the gate and data bits of port 61h are both set until
// one of them is cleared.
struct Tone {
    uint16_t divisor;      // of timer channel 2
    uint32_t frequency_hz; // the timer clock divided by the divisor, rounded
    uint32_t start_tick;   // the BIOS tick count when it began
    uint32_t length_ticks; // timer ticks delivered while it sounded
};

struct Cursor {
    uint8_t row, column;
    uint8_t start_line, end_line; // the shape; start above end (or bit 5 of start) hides it
    bool visible() const { return (start_line & 0x20) == 0 && start_line <= end_line; }
};

struct MemoryBlock {
    uint16_t segment; // of the block's first paragraph (its memory control block is just before)
    uint16_t paragraphs;
    uint16_t owner; // PSP segment, 0 when free
};

// A file fault that tests arrange on a file of a drive (by its DOS path, e.g. "C:\\NOTES").
struct FileFault {
    enum class Kind {
        read_error,  // every read of the file meets a critical error (data error)
        write_error, // writes meet a critical error (write fault) after `after_bytes` bytes
        disk_full,   // writes stop after `after_bytes` bytes: a short count, no error
    };
    Kind kind;
    uint32_t after_bytes = 0;
};

// What the PC waits for at a wait: a key (the BIOS keyboard service found none waiting) or time
// (HLT, a BIOS disk or printer transfer).
enum class Wait { time, keyboard };

class Machine final : public Pc {
  public:
    explicit Machine(const MachineConfig& config = {});
    ~Machine();
    Machine(const Machine&) = delete;
    Machine& operator=(const Machine&) = delete;

    // --- Programs ------------------------------------------------------------------------------
    // Load a program of type T (constructed with `args` inside its block) from the DOS path `path`
    // (e.g. "C:\\ZANT.EXE") with the command tail `arguments` (e.g. "WORDS.DIC"), and run its main.
    template <class T, class... Args>
    RunResult run(std::string_view path, std::string_view arguments, const LoadOptions& options,
                  Args&&... args) {
        auto construct = [&](void* at) -> Program* {
            return new (at) T(std::forward<Args>(args)...);
        };
        return run_program(path, arguments, options, sizeof(T), construct,
                           [](Program* p) { static_cast<T*>(p)->~T(); });
    }
    template <class T> RunResult run(std::string_view path, std::string_view arguments = {}) {
        return run<T>(path, arguments, LoadOptions{});
    }
    // Move the running program's heap top, as its heap allocator would.
    void set_heap_top(FarAddress top);
    // The object of the program whose PSP is at `psp`, while it is in memory; else nullptr.
    template <class T> T* program(uint16_t psp) { return static_cast<T*>(program_object(psp)); }

    // --- Events --------------------------------------------------------------------------------
    EventQueue& events();
    // Called at a wait when no event is queued. It may queue events (or do host work and return);
    // false ends the run: `run` gives Outcome::stopped and the machine can then only be inspected.
    // Without a hook the run stops at the first such wait.
    void set_idle_hook(std::function<bool(Machine&)> hook);
    // During the idle hook (and event actions): what the waiting code waits for.
    Wait waiting_for();
    // HLT in a program's own loop that polls for a key (through DOS's console status, or the BIOS
    // keyboard buffer itself): a wait for the keyboard, as in the keyboard service, so that a
    // front end or a script gives the next key.
    void halt_for_key();
    // The registers of the code that waits, which a hardware interrupt interrupts; an activation
    // saves and restores them.
    Registers& cpu();

    // --- Vectors -------------------------------------------------------------------------------
    FarAddress vector(uint8_t number);
    void set_vector(uint8_t number, FarAddress handler);

    // --- Screen, sound, ports ------------------------------------------------------------------
    int rows(); // 25, 43 or 50
    // The text mode's rows set to 25, 43 or 50 on EGA and VGA, as a program does through the video
    // BIOS's character generator; the screen's contents stay.
    void set_text_rows(int rows);
    int columns();                          // from the BIOS data area
    uint8_t character(int row, int column); // of the active page
    uint8_t attribute(int row, int column);
    // The active page's cells (character, attribute) as they lie in memory, row after row: for a
    // front end that copies the screen in and out in bulk.
    std::span<uint8_t> text_cells();
    std::string row_text(int row);                   // the characters of a row, CP866
    Cursor cursor();                                 // of the active page
    uint32_t tick_count();                           // 0040:006Ch
    std::vector<Tone> tones();                       // every tone so far, the one sounding included
    unsigned bells();                                // BEL characters written to the screen
    void set_sound_hook(std::function<void()> hook); // called when a tone starts or a BEL rings
    unsigned port_reads(uint16_t port);
    unsigned keyboard_acknowledges(); // pulses of bit 7 of port 61h

    // --- DOS -----------------------------------------------------------------------------------
    std::string console_output(); // everything written to the console (CP866)
    void clear_console_output();
    uint16_t current_psp();
    uint16_t shell_psp(); // the command interpreter's: current when no program runs
    FarAddress dta();
    bool break_checking();
    FarAddress indos_address();
    FarAddress critical_error_address();
    unsigned
    critical_error_prompts(); // times DOS's own handler asked "Abort, Retry, Ignore, Fail?"
    std::vector<MemoryBlock> memory_blocks();
    bool handle_open(uint16_t psp, uint16_t handle);
    // Host reads and writes of file data so far (sector buffers filled and written back).
    unsigned host_file_reads();
    unsigned host_file_writes();
    std::string printed(); // what the printer received
    // The next `count` DOS calls that open, create, read, write or delete a file meet a critical
    // error (INT 24h) before they do anything.
    void inject_critical_error(unsigned count = 1, uint16_t code = 0x02);
    // The next `count` BIOS disk transfers (INT 13h) fail: carry set, AH = status.
    void fail_disk_transfers(unsigned count, uint8_t status = 0x04);
    void set_file_fault(std::string_view dos_path, FileFault fault);
    void clear_file_faults();

    // --- platform::Pc --------------------------------------------------------------------------
    uint8_t read_byte(FarAddress at) override;
    void write_byte(FarAddress at, uint8_t value) override;
    FarAddress far_address_of(const void* object) override;
    uint8_t in(uint16_t port) override;
    void out(uint16_t port, uint8_t value) override;
    void disable_interrupts() override;
    void enable_interrupts() override;
    bool interrupts_enabled() override;
    void halt() override;
    void interrupt(uint8_t number, Registers& regs) override;
    void call_handler(FarAddress handler, Registers& regs) override;
    FarAddress bind_handler(HandlerFunction function, void* context) override;
    FarAddress stack_pointer() override;
    void set_stack_pointer(FarAddress top) override;
    bool call_escapable(EscapableFunction function, void* context) override;
    [[noreturn]] void escape() override;
    bool add_exit_hook(ExitHook hook, void* context) override;
    [[noreturn]] void terminate(uint8_t exit_code) override;
    FarAddress heap_top() override;
    FarAddress startup_vector(uint8_t number) override;

    // The machine's parts; reached by the implementation only.
    struct Parts;
    Parts& parts() { return *parts_; }

  private:
    RunResult run_program(std::string_view path, std::string_view arguments,
                          const LoadOptions& options, size_t object_size,
                          const std::function<Program*(void*)>& construct,
                          void (*destroy)(Program*));
    void* program_object(uint16_t psp);

    std::unique_ptr<Parts> parts_;
};

} // namespace platform::sim
