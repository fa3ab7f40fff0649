/*
 * Runs the simulated PC: it sets up the vectors and devices, turns queued events into hardware
 * interrupts, and calls native handlers through the vector table as if they were code in the PC's
 * memory. Time passes only in Parts::wait, which takes events until one raises an interrupt;
 * deliver passes it through Machine::interrupt to call_handler, which keeps the stack, the
 * interrupt flag and the list of running owners in step. That list also decides when an ended
 * program can be released. The remaining methods mostly hand requests to the devices and DOS held
 * in Parts.
 */
#include "platform/sim/machine.h"

#include "platform/bios_data_area.h"
#include "platform/interrupt_numbers.h"
#include "platform/memory_map.h"
#include "platform/ports.h"
#include "platform/sim/machine_parts.h"

#include <algorithm>
#include <cstdio>

namespace platform::sim {

namespace {

// Leaving a call_escapable through Pc::escape.
struct EscapeSignal {};

// Every vector without a handler points at this byte. call_handler takes a call to an IRET byte as
// a handler that returns at once.
constexpr FarAddress kIretByte{0xFF53, segment::kBiosRom};
constexpr uint8_t kIret = 0xCF;
constexpr uint16_t kFrameBytes = 6; // FLAGS, CS, IP of an interrupt

// Whose code runs and where SS:SP stands, for the length of one handler call, however it is left.
class HandlerFrame {
  public:
    // The stack is saved here, so the frame must be built before p.stack is moved, or the
    // destructor would restore the moved pointer.
    HandlerFrame(Machine::Parts& p, uint16_t owner) : p_(p), stack_(p.stack) {
        p_.running.push_back(owner);
    }
    ~HandlerFrame() {
        p_.running.pop_back();
        p_.stack = stack_;
    }
    // A copy would pop the owner a second time.
    HandlerFrame(const HandlerFrame&) = delete;
    HandlerFrame& operator=(const HandlerFrame&) = delete;

  private:
    Machine::Parts& p_;
    FarAddress stack_;
};

} // namespace

// Always throws, so callers such as bind_machine and running_program rely on nothing after it
// being executed.
void fault(const std::string& what) {
    throw MachineFault(what);
}

std::string hex(FarAddress a) {
    char text[16];
    std::snprintf(text, sizeof text, "%04X:%04X", a.segment, a.offset);
    return text;
}
std::string hex(uint8_t byte) {
    char text[8];
    std::snprintf(text, sizeof text, "%02Xh", byte);
    return text;
}

// At HandlerTable's spacing of 8 bytes, the 64 DOS entry points take 0100:0800 to 0100:09FF. That
// ends at linear 1A00h, below the first memory control block at 0200:0000, linear 2000h.
Machine::Parts::Parts(Machine& m, const MachineConfig& c)
    : machine(m),
      config(c), bios_code{segment::kBiosRom, 0xE008, 128, 0}, dos_code{DosKernel::kDataSegment,
                                                                        DosKernel::kCodeOffset, 64,
                                                                        0},
      timer(m), keyboard(m), video(m, c), disk(m, c.disk_latency_ticks),
      printer(m, c.printer_ticks_per_character), dos_kernel(m, c, memory) {}

void Machine::Parts::boot() {
    memory.set_byte(kIretByte, kIret);
    // This must come before the hooks and dos_kernel.boot, since it overwrites all 256 vectors.
    for (int n = 0; n < 256; ++n)
        sim::set_vector(memory, uint8_t(n), kIretByte);
    hook_machine(vec::kTimer, bios_code,
                 call_member<TimerSpeaker, &TimerSpeaker::bios_timer_interrupt>, &timer);
    hook_machine(vec::kKeyboard, bios_code,
                 call_member<Keyboard, &Keyboard::bios_keyboard_interrupt>, &keyboard);
    hook_machine(vec::kVideo, bios_code, call_member<Video, &Video::bios_video_service>, &video);
    hook_machine(vec::kDisk, bios_code, call_member<BiosDisk, &BiosDisk::bios_disk_service>, &disk);
    hook_machine(vec::kKeyboardService, bios_code,
                 call_member<Keyboard, &Keyboard::bios_keyboard_service>, &keyboard);
    hook_machine(vec::kPrinter, bios_code, call_member<Printer, &Printer::bios_printer_service>,
                 &printer);
    keyboard.boot();
    video.boot();
    dos_kernel.boot();
}

FarAddress Machine::Parts::bind_machine(CodeArea& area, HandlerFunction function, void* context) {
    // Owner 0 marks the machine's own handlers: running_program passes over them, and call_handler
    // starts no release after them.
    FarAddress at = handlers.bind(memory, area, 0, function, context);
    if (at.is_nil()) fault("the machine's code area is full");
    return at;
}

void Machine::Parts::hook_machine(uint8_t number, CodeArea& area, HandlerFunction function,
                                  void* context) {
    sim::set_vector(memory, number, bind_machine(area, function, context));
}

// Returns after one hardware interrupt has been handled, as HLT does. Host actions run on the way
// without ending the wait.
void Machine::Parts::wait(Wait kind) {
    // Code that catches RunStopped and then waits again ends up here instead of asking the idle
    // hook once more.
    if (stopped) fault("the run has been stopped");
    if (!interrupt_flag) fault("the PC waits with interrupts disabled: it would hang");
    waiting = kind;
    for (;;) {
        if (events.empty()) {
            // The idle hook gives true to go on, normally after adding events; if the queue is
            // still empty, it is asked again. Without a hook, or when it gives false, the run ends
            // for good.
            if (!idle || !idle(machine)) {
                stopped = true;
                throw RunStopped{};
            }
            continue;
        }
        Event e = events.take();
        if (e.kind == Event::Kind::action) {
            e.action();
            continue;
        }
        uint8_t irq = e.kind == Event::Kind::tick ? 0 : 1;
        // The byte must be at the port before the interrupt, because the INT 09h handler reads it
        // from there.
        if (irq == 1) keyboard.receive(e.scan);
        // A refused interrupt is not kept for later: the event has already left the queue, so the
        // run faults instead of losing it silently.
        if (!deliver(irq))
            fault("IRQ " + std::to_string(irq) +
                  " is held back at a wait (masked, or in service with no end of interrupt)");
        return;
    }
}

void Machine::Parts::wait_ticks(unsigned count) {
    // Counts ticks and not waits: key events handled in between do not shorten the time. A count
    // of 0 returns at once.
    unsigned until = timer.ticks_delivered() + count;
    while (timer.ticks_delivered() < until)
        wait();
}

bool Machine::Parts::deliver(uint8_t irq) {
    if (!interrupt_flag || !pic.can_deliver(irq)) return false;
    // In service from here until the handler sends its end of interrupt. A handler that never does
    // so blocks this line and those of lower priority, and the next wait that needs one of them
    // faults.
    pic.begin(irq);
    if (irq == 0) timer.on_tick();
    // The handler works on a copy, and what it leaves there becomes the CPU's registers only when
    // it returns. If it is left by an exception, this copy is dropped.
    Registers regs = registers;
    // IRQ 0 arrives as INT 08h and IRQ 1 as INT 09h.
    machine.interrupt(uint8_t(vec::kFirstIrq + irq), regs);
    registers = regs;
    return true;
}

ProgramRecord& Machine::Parts::running_program() {
    // Searches from the innermost call outwards. With 1234h and then 0 on the list, a machine
    // service is running on behalf of program 1234h, and that program is the answer if it has a
    // record.
    for (auto it = running.rbegin(); it != running.rend(); ++it)
        if (*it != 0)
            if (ProgramRecord* r = programs.find(*it)) return *r;
    fault("no program is running");
}

// A program counts as running while its main part runs or while any of its handlers is on the
// list, even below other calls.
bool Machine::Parts::is_running(uint16_t psp) {
    ProgramRecord* r = programs.find(psp);
    return (r && r->main_running) ||
           std::find(running.begin(), running.end(), psp) != running.end();
}

void Machine::Parts::release_program(uint16_t psp) {
    ProgramRecord* r = programs.find(psp);
    if (!r) return;
    // The handlers go before the object is destroyed, so that no vector can lead to a binding
    // whose context is gone.
    handlers.unbind_owner(psp);
    if (r->object) r->destroy(r->object);
    // After release_when_idle has freed the block with a hold, it no longer belongs to the
    // program; then only the hold is left to lift.
    if (dos_kernel.memory().is_block(psp) && dos_kernel.memory().owner(psp) == psp)
        dos_kernel.memory().free(psp);
    dos_kernel.memory().unhold(psp);
    // Comes last because r points into the record that this erases.
    programs.erase(psp);
}

void Machine::Parts::release_when_idle(uint16_t psp) {
    ProgramRecord* r = programs.find(psp);
    if (!r) return;
    if (is_running(psp)) { // free for DOS, but not handed out while its code still runs
        // call_handler completes the release when the program's last active handler has returned.
        r->release_pending = true;
        dos_kernel.memory().free(psp, true);
    } else {
        release_program(psp);
    }
}

// --- Machine ---------------------------------------------------------------------------------

Machine::Machine(const MachineConfig& config) : parts_(std::make_unique<Parts>(*this, config)) {
    // Booting is separate from constructing Parts because the devices reach each other through
    // machine_.parts(), which works only once parts_ has been set.
    parts_->boot();
}

Machine::~Machine() {
    // Program objects are destroyed while Parts still exists; parts_ itself goes after this body.
    for (ProgramRecord* r : parts_->programs.all())
        if (r->object) r->destroy(r->object);
}

EventQueue& Machine::events() {
    return parts_->events;
}
void Machine::set_idle_hook(std::function<bool(Machine&)> hook) {
    parts_->idle = std::move(hook);
}
Wait Machine::waiting_for() {
    return parts_->waiting;
}
Registers& Machine::cpu() {
    return parts_->registers;
}

FarAddress Machine::vector(uint8_t number) {
    return get_vector(parts_->memory, number);
}
void Machine::set_vector(uint8_t number, FarAddress handler) {
    sim::set_vector(parts_->memory, number, handler);
}

uint8_t Machine::read_byte(FarAddress at) {
    return parts_->memory.byte(at);
}
void Machine::write_byte(FarAddress at, uint8_t value) {
    parts_->memory.set_byte(at, value);
}

FarAddress Machine::far_address_of(const void* object) {
    Memory& m = parts_->memory;
    if (!m.contains(object)) fault("far_address_of: the object is not in the PC's memory");
    uint32_t linear = m.linear_of(object);
    // Inside a program the address is given relative to its data segment, elsewhere with an offset
    // below 16. Linear 12345h becomes 1230:0045 for a program with data segment 1230h, and
    // 1234:0005 outside any program.
    if (ProgramRecord* r = parts_->programs.holding(linear))
        return {uint16_t(linear - (uint32_t(r->data_segment) << 4)), r->data_segment};
    return {uint16_t(linear & 0xF), uint16_t(linear >> 4)};
}

uint8_t Machine::in(uint16_t port) {
    Parts& p = *parts_;
    // Every read counts, including one from a port where nothing answers.
    ++p.port_reads[port];
    switch (port) {
    case port::kKeyboardData:
        return p.keyboard.data();
    case port::kSystemControl:
        return p.timer.system_control();
    case port::kPicMask:
        return p.pic.mask();
    case port::kCgaStatus:
    case port::kMdaStatus:
        return p.video.read_status(port).value_or(0xFF);
    default:
        return 0xFF; // nothing answers
    }
}

void Machine::out(uint16_t port, uint8_t value) {
    Parts& p = *parts_;
    switch (port) {
    case port::kPicCommand:
        // Other commands to the interrupt controller are ignored.
        if (value == port_value::kEndOfInterrupt) p.pic.end_of_interrupt();
        break;
    case port::kPicMask:
        p.pic.set_mask(value);
        break;
    case port::kTimerCommand:
        p.timer.write_command(value);
        break;
    case port::kTimerChannel2:
        p.timer.write_channel2(value);
        break;
    case port::kSystemControl:
        p.timer.write_system_control(value);
        break;
    default:
        break;
    }
}

void Machine::disable_interrupts() {
    parts_->interrupt_flag = false;
}
void Machine::enable_interrupts() {
    parts_->interrupt_flag = true;
}
bool Machine::interrupts_enabled() {
    return parts_->interrupt_flag;
}
void Machine::halt() {
    parts_->wait();
}
void Machine::halt_for_key() {
    parts_->wait(Wait::keyboard);
}

void Machine::interrupt(uint8_t number, Registers& regs) {
    // The flag must be saved before it is cleared: call_handler restores it from regs.flags on
    // return. A handler can therefore change the caller's interrupt state by changing that bit.
    regs.set_flag(flag::kInterrupt, parts_->interrupt_flag);
    parts_->interrupt_flag = false;
    call_handler(vector(number), regs);
}

// Whoever calls this directly, and not through interrupt, must have the wanted interrupt flag in
// regs.flags, because it takes effect on return.
void Machine::call_handler(FarAddress handler, Registers& regs) {
    Parts& p = *parts_;
    // The lookup goes by linear address, so every segment:offset pair for the same byte finds the
    // same handler.
    const HandlerTable::Binding* found = p.handlers.find(handler.linear());
    if (!found) {
        if (p.memory.byte(handler) != kIret)
            fault("a call to " + hex(handler) + ", where there is no code");
        p.interrupt_flag = (regs.flags & flag::kInterrupt) != 0;
        return;
    }
    // A copy, because the handler may release its own program, which removes the entry that found
    // points to.
    HandlerTable::Binding binding = *found;
    // With SS:SP at 2000:0100 the frame lies at 2000:00FA: IP at 00FA, CS at 00FC, FLAGS at 00FE.
    // IP and CS are written as 0, since the return goes through the host's own call stack.
    FarAddress frame{uint16_t(p.stack.offset - kFrameBytes), p.stack.segment};
    {
        HandlerFrame running(p, binding.owner);
        p.memory.set_word(frame, 0);
        p.memory.set_word(frame.plus(2), 0);
        p.memory.set_word(frame.plus(4), regs.flags);
        p.stack = frame;
        binding.function(binding.context, regs);
        // A handler that switches to a stack of its own must switch back before it returns.
        if (!(p.stack == frame))
            fault("the handler at " + hex(handler) + " returned with SS:SP moved");
    }
    p.interrupt_flag = (regs.flags & flag::kInterrupt) != 0;
    if (binding.owner != 0) {
        ProgramRecord* r = p.programs.find(binding.owner);
        // Checked only after the block above has taken this call off the list, or the program
        // would still count as running. A nested call leaves the release to the outer one.
        if (r && r->release_pending && !p.is_running(binding.owner))
            p.release_program(binding.owner);
    }
}

FarAddress Machine::bind_handler(HandlerFunction function, void* context) {
    Parts& p = *parts_;
    // The handler belongs to the innermost running program, uses up its code area and is unbound
    // when that program is released. With no program running this faults.
    ProgramRecord& r = p.running_program();
    FarAddress at = p.handlers.bind(p.memory, r.code, r.psp, function, context);
    if (at.is_nil()) fault("the program's code area has no room for another handler");
    return at;
}

FarAddress Machine::stack_pointer() {
    return parts_->stack;
}

void Machine::set_stack_pointer(FarAddress top) {
    if (top.offset & 1) fault("an odd stack pointer " + hex(top));
    parts_->stack = top;
}

// Gives true when the function returned and false when it was left through escape, which ends the
// innermost of nested calls. Unwinding runs the HandlerFrame destructors, so the owner list and
// SS:SP are back where they were at this call.
bool Machine::call_escapable(EscapableFunction function, void* context) {
    Parts& p = *parts_;
    ++p.escapes;
    try {
        function(context);
    } catch (const EscapeSignal&) {
        --p.escapes;
        return false;
    } catch (...) {
        // Faults and the end of the run pass through, but the count must still go down, or a later
        // escape would throw with nobody to catch it.
        --p.escapes;
        throw;
    }
    --p.escapes;
    return true;
}

void Machine::escape() {
    if (parts_->escapes == 0) fault("escape outside call_escapable");
    throw EscapeSignal{};
}

// --- inspection ------------------------------------------------------------------------------

void Machine::set_text_rows(int rows) {
    parts_->video.set_text_rows(rows);
}

int Machine::rows() {
    return parts_->video.rows();
}
int Machine::columns() {
    return parts_->video.columns();
}
uint8_t Machine::character(int row, int column) {
    return parts_->memory.byte(parts_->video.cell_address(row, column));
}
uint8_t Machine::attribute(int row, int column) {
    return parts_->memory.byte(parts_->video.cell_address(row, column).plus(1));
}
// A live view of video memory, not a copy: writing to it changes the screen. Each cell takes two
// bytes, character then attribute, so 25 rows of 80 columns give 4000 bytes.
std::span<uint8_t> Machine::text_cells() {
    return {parts_->memory.at(parts_->video.cell_address(0, 0).linear()),
            size_t(2 * rows() * columns())};
}
std::string Machine::row_text(int row) {
    std::string text;
    for (int c = 0; c < columns(); ++c)
        text += char(character(row, c));
    return text;
}
Cursor Machine::cursor() {
    return parts_->video.cursor();
}
uint32_t Machine::tick_count() {
    // The count is two words, low word first: 0002h followed by 0001h is 10002h, or 65538 ticks.
    return uint32_t(parts_->memory.word({bda::kTimerTicks, bda::kSegment})) |
           uint32_t(parts_->memory.word({uint16_t(bda::kTimerTicks + 2), bda::kSegment})) << 16;
}
std::vector<Tone> Machine::tones() {
    return parts_->timer.tones();
}
unsigned Machine::bells() {
    return parts_->timer.bells();
}
void Machine::set_sound_hook(std::function<void()> hook) {
    parts_->timer.set_sound_hook(std::move(hook));
}
unsigned Machine::port_reads(uint16_t port) {
    return parts_->port_reads[port];
}
unsigned Machine::keyboard_acknowledges() {
    return parts_->timer.acknowledges();
}

std::string Machine::console_output() {
    return parts_->dos_kernel.console().output();
}
void Machine::clear_console_output() {
    parts_->dos_kernel.console().clear_output();
}
uint16_t Machine::current_psp() {
    return parts_->dos_kernel.current_psp();
}
uint16_t Machine::shell_psp() {
    return parts_->dos_kernel.shell_psp();
}
FarAddress Machine::dta() {
    return parts_->dos_kernel.dta();
}
bool Machine::break_checking() {
    return parts_->dos_kernel.break_checking();
}
FarAddress Machine::indos_address() {
    return parts_->dos_kernel.indos_address();
}
FarAddress Machine::critical_error_address() {
    return parts_->dos_kernel.critical_error_address();
}
unsigned Machine::critical_error_prompts() {
    return parts_->dos_kernel.critical_error_prompts();
}
std::vector<MemoryBlock> Machine::memory_blocks() {
    return parts_->dos_kernel.memory().blocks();
}
bool Machine::handle_open(uint16_t psp, uint16_t handle) {
    return parts_->dos_kernel.files().handle_open(psp, handle);
}
unsigned Machine::host_file_reads() {
    return parts_->dos_kernel.files().cache().host_reads();
}
unsigned Machine::host_file_writes() {
    return parts_->dos_kernel.files().cache().host_writes();
}
std::string Machine::printed() {
    return parts_->printer.printed();
}
void Machine::inject_critical_error(unsigned count, uint16_t code) {
    parts_->dos_kernel.files().inject_critical_error(count, code);
}
void Machine::fail_disk_transfers(unsigned count, uint8_t status) {
    parts_->disk.fail_transfers(count, status);
}
void Machine::set_file_fault(std::string_view dos_path, FileFault fault) {
    parts_->dos_kernel.files().set_fault(dos_path, fault);
}
void Machine::clear_file_faults() {
    parts_->dos_kernel.files().clear_faults();
}

void* Machine::program_object(uint16_t psp) {
    ProgramRecord* r = parts_->programs.find(psp);
    // Null both for an unknown PSP and for a program without an object.
    return r ? r->object : nullptr;
}

} // namespace platform::sim
