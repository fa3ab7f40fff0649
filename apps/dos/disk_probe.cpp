// DISKPROBE: calls DOS absolute disk read (INT 25h) for sector 0 of drive C: and writes to
// PROBE.TXT what came back: the carry flag, AX, and how many bytes the call left on the stack (the
// flags word that INT 25h leaves, so 2). A test compares a run with resident handlers on the
// interrupt's path against one without them.
#include "apps/dos/test_program_io.h"
#include "platform/dos/dos_pc.h"
#include "platform/dos/runtime.h"

namespace {

constexpr char kReportName[] = "PROBE.TXT";
constexpr uint16_t kDriveC = 2;
constexpr uint16_t kSectorBytes = 512;

platform::real_dos::DosPc pc;
uint8_t sector[kSectorBytes];

void hex(uint16_t value, char* out) {
    constexpr char kHex[] = "0123456789ABCDEF";
    for (int i = 0; i < 4; ++i)
        out[i] = kHex[(value >> (12 - 4 * i)) & 0xF];
}

} // namespace

extern "C" {
[[gnu::used]] uint16_t probe_sp;
}

int platform::real_dos::program_main() {
    uint16_t ax = kDriveC;
    uint16_t cx = 1; // one sector; the flags afterwards
    uint16_t dx = 0; // from sector 0; the bytes left on the stack afterwards
    uint32_t bx = uint32_t(uintptr_t(sector));
    // The call is made by hand: the stack after it is the point of the probe. INT 25h may change
    // every register but the segment registers, so the stack pointer is kept in memory.
    asm volatile("pushl %%ebp\n\t"
                 "pushl %%esi\n\t"
                 "pushl %%edi\n\t"
                 "movw %%sp, probe_sp\n\t"
                 "int $0x25\n\t"
                 "pushfw\n\t"
                 "popw %%cx\n\t"
                 "movw probe_sp, %%dx\n\t"
                 "subw %%sp, %%dx\n\t"
                 "movw probe_sp, %%sp\n\t"
                 "popl %%edi\n\t"
                 "popl %%esi\n\t"
                 "popl %%ebp"
                 : "+a"(ax), "+c"(cx), "+d"(dx), "+b"(bx)
                 :
                 : "memory", "cc");
    char line[] = "carry 0 ax 0000 left 0000\r\n";
    line[6] = (cx & platform::flag::kCarry) ? '1' : '0';
    hex(ax, line + 11);
    hex(dx, line + 21);
    return test_program_io::write_file(pc, kReportName, pc.far_address_of(line), sizeof line - 1)
               ? 0
               : 1;
}
