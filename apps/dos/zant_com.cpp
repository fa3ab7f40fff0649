// ZANT.COM: the resident dictionary on a real PC. The same program object as on the simulated PC,
// on the real machine's platform::Pc; both live in the program's static data, so every far address
// ZANT hands out (its registry record, its buffers, its typing feeder) lies in its own segment.
#include "platform/dos/dos_pc.h"
#include "platform/dos/runtime.h"
#include "resident/zant.h"

namespace {

platform::dos::DosPc pc;
resident::Zant zant{pc};

} // namespace

int platform::dos::program_main() {
    zant.main(pc);
    return 0;
}
