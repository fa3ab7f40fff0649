/*
 * Gives small DOS programs their console output, file access and command tail through the
 * platform::int21 wrappers. Names and data go down as full far addresses, and a file function
 * opens, uses and closes its handle before it returns. Output to the console and to files shares
 * write_all(), which counts a short write as a failure.
 */
#include "apps/dos/test_program_io.h"

#include "platform/bios_data_area.h"
#include "platform/dos/runtime.h"
#include "platform/int21.h"
#include "platform/memory_map.h"
#include "platform/psp.h"

namespace test_program_io {
namespace {

namespace int21 = platform::int21;

constexpr uint8_t kMonochromeMode = 7;
constexpr int kTailCapacity = 128;

char tail[kTailCapacity];

bool write_all(platform::Pc& pc, uint16_t handle, platform::FarAddress data, uint16_t count) {
    uint16_t put = 0;
    return int21::write(pc, handle, data, count, put) && put == count;
}

uint16_t length_of(const char* text) {
    uint16_t n = 0;
    while (text[n] != 0)
        ++n;
    return n;
}

} // namespace

void print(platform::Pc& pc, const char* text, uint16_t count) {
    write_all(pc, platform::dos_value::kStandardOutput, pc.far_address_of(text), count);
}

void print(platform::Pc& pc, const char* text) {
    print(pc, text, length_of(text));
}

bool write_file(platform::Pc& pc, const char* name, platform::FarAddress data, uint16_t count) {
    uint16_t handle = 0;
    if (!int21::create(pc, pc.far_address_of(name), handle)) return false;
    bool written = write_all(pc, handle, data, count);
    // Closing comes first so that the handle is released even when the write failed; either
    // failure gives false.
    return int21::close(pc, handle) && written;
}

bool append_file(platform::Pc& pc, const char* name, const char* data, uint16_t count) {
    platform::FarAddress at = pc.far_address_of(name);
    uint16_t handle = 0;
    // Opening is tried first because creating would empty a file that already exists.
    if (!int21::open(pc, at, int21::Access::read_write, handle) && !int21::create(pc, at, handle))
        return false;
    uint32_t end = 0;
    // The && keeps a failed seek from letting the write go to the start of the file, over its old
    // contents.
    bool written = int21::seek(pc, handle, 0, int21::From::end, end) &&
                   write_all(pc, handle, pc.far_address_of(data), count);
    return int21::close(pc, handle) && written;
}

int read_file(platform::Pc& pc, const char* name, char* buffer, uint16_t capacity) {
    uint16_t handle = 0;
    if (!int21::open(pc, pc.far_address_of(name), int21::Access::read_write, handle)) return -1;
    uint16_t got = 0;
    // A short file gives a count below the capacity, and an empty one 0. No terminating zero is
    // added, so callers must go by the count.
    int count = int21::read(pc, handle, pc.far_address_of(buffer), capacity, got) ? got : -1;
    int21::close(pc, handle);
    return count;
}

bool replace_file(platform::Pc& pc, const char* from, const char* to) {
    // A missing target makes this fail harmlessly; an existing one would make the rename fail.
    int21::delete_file(pc, pc.far_address_of(to));
    return int21::rename(pc, pc.far_address_of(from), pc.far_address_of(to));
}

uint16_t text_screen_segment(platform::Pc& pc) {
    namespace bda = platform::bda;
    bool mono = pc.read_byte({bda::kVideoMode, bda::kSegment}) == kMonochromeMode;
    return mono ? platform::segment::kMonochromeText : platform::segment::kColourText;
}

// The result points into the static buffer, so the next call overwrites it. At most 127 characters
// are kept, leaving room for the zero.
const char* command_tail(platform::Pc& pc) {
    uint16_t segment = platform::real_dos::psp_segment();
    uint8_t length = pc.read_byte({platform::psp::kCommandTail, segment});
    int n = 0;
    for (uint16_t i = 0; i < length && n < kTailCapacity - 1; ++i) {
        char c = char(pc.read_byte({uint16_t(platform::psp::kCommandTail + 1 + i), segment}));
        if (c == '\r') break;
        if (n == 0 && (c == ' ' || c == '\t')) continue;
        tail[n++] = c;
    }
    tail[n] = 0;
    return tail;
}

} // namespace test_program_io
