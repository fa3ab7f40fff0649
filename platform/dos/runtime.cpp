/*
 * Keeps what must last from program start to exit: the start vectors and a stack of exit hooks.
 * dos_start records the vectors before the constructors and the main function run, then passes the
 * main function's result to exit_program, which empties the hook stack and ends in DOS.
 */
#include "platform/dos/runtime.h"

#include "platform/dos/far_memory.h"
#include "platform/dos_functions.h"
#include "platform/interrupt_numbers.h"
#include "platform/start_up.h"

extern "C" char __stack_top[];

namespace platform::real_dos {
namespace {

namespace vec = platform::vec;
namespace dos_fn = platform::dos_fn;

constexpr int kMaxExitHooks = 8;
constexpr uint8_t kStartVectors[] = {vec::kDivideError,   vec::kNmi,
                                     vec::kCtrlBreak,     vec::kCtrlC,
                                     vec::kCriticalError, vec::kCoprocessorError};
// The byte size is the count only while the entries are uint8_t.
constexpr int kStartVectorCount = sizeof(kStartVectors);

struct HookEntry {
    ExitHook hook;
    void* context;
};

HookEntry exit_hooks[kMaxExitHooks];
int exit_hook_count = 0;
FarAddress start_vectors[kStartVectorCount];

} // namespace

bool add_exit_hook(ExitHook hook, void* context) {
    if (exit_hook_count == kMaxExitHooks) return false;
    exit_hooks[exit_hook_count++] = {hook, context};
    return true;
}

[[noreturn]] void exit_program(uint8_t code) {
    // A hook may end the program again (or leave it some other way); each runs at most once.
    while (exit_hook_count > 0) {
        // Copied and taken off before the call, so a nested exit_program goes on with the next
        // hook down, and a hook added meanwhile may reuse the slot.
        HookEntry entry = exit_hooks[--exit_hook_count];
        entry.hook(entry.context);
    }
    // AH holds the function and AL the code: code 1 gives 4C01h.
    uint16_t ax = uint16_t(dos_fn::kExit << 8 | code);
    asm volatile("int %0" : : "i"(vec::kDos), "a"(ax));
    __builtin_unreachable();
}

ZANT_START_UP void record_start_vectors() {
    for (int i = 0; i < kStartVectorCount; ++i)
        start_vectors[i] = vector_of(kStartVectors[i]);
}

FarAddress start_vector(uint8_t number) {
    for (int i = 0; i < kStartVectorCount; ++i) {
        if (kStartVectors[i] == number) return start_vectors[i];
    }
    return kNil;
}

FarAddress heap_top() {
    return {uint16_t(uintptr_t(__stack_top)), own_segment()};
}

uint16_t psp_segment() {
    return own_segment();
}

} // namespace platform::real_dos
