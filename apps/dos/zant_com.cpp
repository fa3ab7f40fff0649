// ZANT.COM: the resident dictionary on a real PC. The same program object as on the simulated PC,
// on the real machine's platform::Pc; both live in the program's static data, so every far address
// ZANT hands out (its registry record, its buffers, its typing feeder) lies in its own segment.
#include "platform/dos/dos_pc.h"
#include "platform/dos/runtime.h"
#include "platform/start_up.h"
#include "resident/zant.h"

#include <stddef.h>

namespace {

platform::real_dos::DosPc pc;
// Built by the start-up rather than as a static object, so that its constructor is start-up code,
// given back when ZANT stays resident.
alignas(resident::Zant) uint8_t zant_storage[sizeof(resident::Zant)];

} // namespace

// The placement form of new, which the build has without a C++ library.
inline void* operator new(size_t, void* place) noexcept {
    return place;
}

ZANT_START_UP int platform::real_dos::program_main() {
    auto* zant = new (zant_storage) resident::Zant(pc);
    zant->main(pc);
    return 0;
}
