// Loading and running a program: its block (PSP, code area, object, stack, heap), its process in
// DOS, its main, and what is left of it afterwards.
#include "platform/sim/machine.h"

#include "platform/psp.h"
#include "platform/sim/machine_parts.h"

namespace platform::sim {

namespace {

constexpr uint16_t kPspParagraphs = psp::kSize / 16;
constexpr uint16_t kCodeParagraphs = 0x20; // room for 63 handler entry points
// The first slot stays free, so that even the first entry point has eight bytes in front of it;
// 512 bytes in steps of 8 thus hold 63 entries.
constexpr uint16_t kFirstEntry = HandlerTable::kEntrySpacing;
constexpr uint8_t kNop = 0x90;
constexpr uint16_t kInitialFlags = 0x0202; // interrupts enabled

uint16_t paragraphs_for(size_t bytes) {
    return uint16_t((bytes + 15) / 16);
}

// The processor state of whoever starts a program, given back when the program's run ends.
struct SavedState {
    FarAddress stack;
    Registers registers;
    bool interrupt_flag;
};

} // namespace

RunResult Machine::run_program(std::string_view path, std::string_view arguments,
                               const LoadOptions& options, size_t object_size,
                               const std::function<Program*(void*)>& construct,
                               void (*destroy)(Program*)) {
    Parts& p = *parts_;
    if (p.stopped) fault("the run has been stopped; build a new machine");
    // At least one paragraph, so the stack never starts at the data segment itself. Sizes round
    // up: 17 bytes take 2 paragraphs.
    uint16_t data = std::max<uint16_t>(1, paragraphs_for(object_size));
    uint16_t stack = paragraphs_for(options.stack_bytes);
    uint32_t total =
        uint32_t(kPspParagraphs) + kCodeParagraphs + data + stack + options.heap_paragraphs;
    // Checked on the 32-bit sum, before it is narrowed to the 16-bit count that allocate takes.
    if (total > 0xFFFF) fault("a program of more than 1 MiB");
    uint16_t environment = p.dos_kernel.create_environment(path);
    // The program owns its block under the block's own segment, which is known only after the
    // allocation; until then the system owns it.
    auto block = p.dos_kernel.memory().allocate(uint16_t(total), DosKernel::kSystemOwner,
                                                options.at_segment);
    if (!block) fault("not enough free memory to load " + std::string(path));
    uint16_t psp = *block;
    p.dos_kernel.memory().set_owner(psp, psp);
    p.dos_kernel.memory().set_owner(environment, psp);
    p.dos_kernel.create_process(path, arguments, psp, environment);

    ProgramRecord& r = p.programs.add(psp);
    r.environment = environment;
    r.code = {uint16_t(psp + kPspParagraphs), kFirstEntry, kCodeParagraphs * 16 / kFirstEntry - 1,
              0};
    p.memory.fill({0, r.code.segment}, kNop, kCodeParagraphs * 16u);
    r.data_segment = uint16_t(r.code.segment + kCodeParagraphs);
    uint16_t stack_segment = uint16_t(r.data_segment + data);
    // Rounded down to an even offset, so 4097 bytes give a top of 4096.
    r.stack_top = {uint16_t(options.stack_bytes & ~1u), stack_segment};
    r.heap_top = {0, uint16_t(stack_segment + stack)};
    // The object is built inside the PC's memory at offset 0 of its data segment, so its members
    // have far addresses.
    r.object = construct(p.memory.at(uint32_t(r.data_segment) << 4));
    r.destroy = destroy;

    SavedState saved{p.stack, p.registers, p.interrupt_flag};
    p.stack = r.stack_top;
    p.registers = Registers{};
    p.registers.ds = p.registers.es = psp;
    p.registers.flags = kInitialFlags;
    p.interrupt_flag = true;
    p.dos_kernel.start_process(psp);
    p.running.push_back(psp);
    r.main_running = true;
    ++p.runs;

    RunResult result{Outcome::exited, 0, psp};
    // Each way out calls this first, as it undoes the pushes and counts made above. The record is
    // looked up again because it may have been erased.
    auto restore = [&] {
        p.running.pop_back();
        --p.runs;
        p.stack = saved.stack;
        p.registers = saved.registers;
        p.interrupt_flag = saved.interrupt_flag;
        if (ProgramRecord* left = p.programs.find(psp)) left->main_running = false;
    };
    try {
        p.start_runtime(r);
        r.object->main(*this);
        // A main that simply returns ends with exit code 0.
        terminate(0);
    } catch (const ProgramEnd& end) {
        restore();
        // The end of another program passes on to the run_program call that started it.
        if (end.psp != psp) throw;
        result.outcome = end.resident ? Outcome::resident : Outcome::exited;
        result.exit_code = end.exit_code;
    } catch (const RunStopped&) {
        restore();
        // restore has already lowered the count, so only the outermost run reports the stop; inner
        // ones pass it on.
        if (p.runs > 0) throw;
        result.outcome = Outcome::stopped;
        return result;
    } catch (...) {
        restore();
        throw;
    }
    // A resident program keeps its block and handlers, unless its release was asked for while it
    // still ran.
    if (result.outcome == Outcome::exited)
        p.release_program(psp);
    else if (ProgramRecord* left = p.programs.find(psp); left && left->release_pending)
        p.release_program(psp);
    return result;
}

} // namespace platform::sim
