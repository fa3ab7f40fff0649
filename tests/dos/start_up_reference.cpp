// A DOS program that breaks the rule its linker enforces: resident code that calls start-up code,
// which is given back when a program stays resident. Building it must fail.
#include "platform/dos/runtime.h"
#include "platform/start_up.h"

namespace {

ZANT_START_UP [[gnu::noinline]] int start_up_only() {
    return 1;
}

[[gnu::noinline]] int resident() {
    return start_up_only();
}

} // namespace

int platform::real_dos::program_main() {
    return resident();
}
