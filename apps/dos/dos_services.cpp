/*
 * Wraps DOS calls for console output, whole-file work and the program's command tail over a
 * platform::Pc. The output and file functions build their registers with call(), add what the
 * function needs and issue the interrupt through dos(), which turns the carry flag into success or
 * failure. A handle is opened and closed within one function, so none outlives the call that made
 * it. The static buffer tail is the shared state: command_tail() fills it, and its segment also
 * serves as the default data segment of the DOS calls.
 */
#include "apps/dos/dos_services.h"

#include "platform/bios_data_area.h"
#include "platform/dos/runtime.h"
#include "platform/dos_functions.h"
#include "platform/interrupt_numbers.h"
#include "platform/memory_map.h"
#include "platform/psp.h"

namespace dos_tools {
namespace {

using namespace platform::dos_fn;
namespace dos_value = platform::dos_value;

constexpr uint16_t kStandardOutput = 1;
constexpr uint8_t kMonochromeMode = 7;
constexpr int kTailCapacity = 128;

char tail[kTailCapacity];

// DS and ES start as the segment of tail, so a caller that sets only DX or DI can pass only names
// and buffers lying in that same segment.
platform::Registers call(platform::Pc& pc, uint8_t function, uint8_t al = 0) {
    platform::Registers regs{};
    regs.set_ah(function);
    regs.set_al(al);
    regs.ds = regs.es = pc.far_address_of(tail).segment;
    return regs;
}

bool dos(platform::Pc& pc, platform::Registers& regs) {
    pc.interrupt(platform::vec::kDos, regs);
    return !regs.carry();
}

bool write_handle(platform::Pc& pc, uint16_t handle, platform::FarAddress data, uint16_t count) {
    platform::Registers regs = call(pc, kWrite);
    regs.bx = handle;
    regs.cx = count;
    regs.ds = data.segment;
    regs.dx = data.offset;
    // DOS can clear carry and still write fewer bytes, as on a full disk, so AX must match too.
    return dos(pc, regs) && regs.ax == count;
}

bool close(platform::Pc& pc, uint16_t handle) {
    platform::Registers regs = call(pc, kClose);
    regs.bx = handle;
    return dos(pc, regs);
}

int open_or_create(platform::Pc& pc, const char* name, uint8_t function) {
    platform::Registers regs = call(pc, function, function == kOpen ? dos_value::kReadWrite : 0);
    regs.dx = pc.far_address_of(name).offset;
    // A handle is 16 bits wide and widens to a non-negative int, so -1 cannot be mistaken for one.
    return dos(pc, regs) ? regs.ax : -1;
}

uint16_t length_of(const char* text) {
    uint16_t n = 0;
    while (text[n] != 0)
        ++n;
    return n;
}

} // namespace

void print(platform::Pc& pc, const char* text, uint16_t count) {
    write_handle(pc, kStandardOutput, pc.far_address_of(text), count);
}

void print(platform::Pc& pc, const char* text) {
    print(pc, text, length_of(text));
}

bool write_file(platform::Pc& pc, const char* name, platform::FarAddress data, uint16_t count) {
    int handle = open_or_create(pc, name, kCreate);
    if (handle < 0) return false;
    bool written = write_handle(pc, uint16_t(handle), data, count);
    // close() stands first so that && cannot skip it after a failed write.
    return close(pc, uint16_t(handle)) && written;
}

bool append_file(platform::Pc& pc, const char* name, const char* data, uint16_t count) {
    int handle = open_or_create(pc, name, kOpen);
    if (handle < 0) handle = open_or_create(pc, name, kCreate);
    if (handle < 0) return false;
    // CX and DX, the distance to move, stay zero from call(), so writing starts exactly at the
    // end, which is offset 0 in a file just created.
    platform::Registers regs = call(pc, kSeek, dos_value::kFromEnd);
    regs.bx = uint16_t(handle);
    bool written =
        dos(pc, regs) && write_handle(pc, uint16_t(handle), pc.far_address_of(data), count);
    return close(pc, uint16_t(handle)) && written;
}

int read_file(platform::Pc& pc, const char* name, char* buffer, uint16_t capacity) {
    int handle = open_or_create(pc, name, kOpen);
    if (handle < 0) return -1;
    platform::Registers regs = call(pc, kRead);
    regs.bx = uint16_t(handle);
    regs.cx = capacity;
    regs.dx = pc.far_address_of(buffer).offset;
    int count = dos(pc, regs) ? regs.ax : -1;
    close(pc, uint16_t(handle));
    return count;
}

bool replace_file(platform::Pc& pc, const char* from, const char* to) {
    platform::Registers regs = call(pc, kDelete);
    regs.dx = pc.far_address_of(to).offset;
    // The result is ignored because deletion fails when there is no such file, and the rename must
    // still be tried. DOS does not rename onto an existing name, hence this order.
    dos(pc, regs);
    regs = call(pc, kRename);
    regs.dx = pc.far_address_of(from).offset;
    regs.di = pc.far_address_of(to).offset;
    return dos(pc, regs);
}

uint16_t text_screen_segment(platform::Pc& pc) {
    namespace bda = platform::bda;
    bool mono = pc.read_byte({bda::kVideoMode, bda::kSegment}) == kMonochromeMode;
    return mono ? platform::segment::kMonochromeText : platform::segment::kColourText;
}

const char* command_tail(platform::Pc& pc) {
    uint16_t segment = platform::dos::psp_segment();
    uint8_t length = pc.read_byte({platform::psp::kCommandTail, segment});
    int n = 0;
    for (uint16_t i = 0; i < length && n < kTailCapacity - 1; ++i) {
        char c = char(pc.read_byte({uint16_t(platform::psp::kCommandTail + 1 + i), segment}));
        if (c == '\r') break;
        // Blanks are dropped only while nothing is stored: a tail of two blanks and "/S 21 A"
        // gives "/S 21 A", inner blanks kept.
        if (n == 0 && (c == ' ' || c == '\t')) continue;
        tail[n++] = c;
    }
    tail[n] = 0;
    return tail;
}

} // namespace dos_tools
