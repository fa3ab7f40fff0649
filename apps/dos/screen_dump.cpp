// SCRDUMP: copies the machine's visible state to a file for tests: the interrupt vector table
// (1024 bytes), the BIOS data area (256 bytes) and the 80x25 text screen (4000 bytes, from B000h in
// mode 7, else from B800h), 5280 bytes in all.
//
//   SCRDUMP file   writes the file at once and ends.
//   SCRDUMP /R     stays resident: each press of F12 is swallowed and writes SCREEN.DMP (first
//                  as SCREEN.TMP, then renamed, so that a reader never sees half a file) at the
//                  next timer tick at which DOS is not busy; a pop-up that is waiting for keys is
//                  caught as it stands.
//   SCRDUMP /S nn file   writes instead the memory of the program whose code the vector nn (two
//                  hex digits) points into: 65535 bytes from the paragraph before that segment, so
//                  the file starts with the block's memory control block.
#include "apps/dos/test_program_io.h"
#include "platform/bios_data_area.h"
#include "platform/dos/dos_pc.h"
#include "platform/dos/runtime.h"
#include "platform/int21.h"
#include "platform/interrupt_numbers.h"
#include "platform/ports.h"
#include "platform/scan_codes.h"

namespace {

namespace bda = platform::bda;
namespace port = platform::port;
namespace port_value = platform::port_value;
namespace int21 = platform::int21;
namespace vec = platform::vec;

constexpr uint16_t kVectorBytes = 1024;
constexpr uint16_t kBiosDataBytes = 256;
constexpr uint16_t kScreenBytes = 4000;
constexpr uint16_t kDumpBytes = kVectorBytes + kBiosDataBytes + kScreenBytes;
constexpr char kTempName[] = "SCREEN.TMP";
constexpr char kDumpName[] = "SCREEN.DMP";
constexpr char kResidentSwitch[] = "/R";
constexpr char kSegmentSwitch[] = "/S ";
constexpr uint16_t kSegmentDumpBytes = 0xFFFF;
constexpr char kInstalled[] = "SCRDUMP: F12 writes SCREEN.DMP\r\n";
constexpr char kNotWritten[] = "SCRDUMP: cannot write the file\r\n";

platform::real_dos::DosPc pc;
uint8_t dump[kDumpBytes];
platform::FarAddress previous_timer;
platform::FarAddress previous_keyboard;
platform::FarAddress indos;
volatile bool requested = false;
volatile bool writing = false;

void copy(uint16_t from_segment, uint16_t bytes, uint8_t* to) {
    for (uint16_t i = 0; i < bytes; ++i)
        to[i] = pc.read_byte({i, from_segment});
}

bool write_dump(const char* name) {
    copy(0, kVectorBytes, dump);
    copy(bda::kSegment, kBiosDataBytes, dump + kVectorBytes);
    copy(test_program_io::text_screen_segment(pc), kScreenBytes,
         dump + kVectorBytes + kBiosDataBytes);
    return test_program_io::write_file(pc, name, pc.far_address_of(dump), kDumpBytes);
}

void on_keyboard(void*, platform::Registers& regs) {
    if (pc.in(port::kKeyboardData) != platform::scan::kF12) {
        pc.call_handler(previous_keyboard, regs);
        return;
    }
    uint8_t control = pc.in(port::kSystemControl);
    pc.out(port::kSystemControl, uint8_t(control | port_value::kKeyboardAcknowledge));
    pc.out(port::kSystemControl, control);
    requested = true;
    pc.out(port::kPicCommand, port_value::kEndOfInterrupt);
}

void on_timer(void*, platform::Registers& regs) {
    pc.call_handler(previous_timer, regs);
    pc.disable_interrupts();
    if (!requested || writing || pc.read_byte(indos) != 0) return;
    writing = true;
    requested = false;
    pc.enable_interrupts();
    if (write_dump(kTempName)) test_program_io::replace_file(pc, kTempName, kDumpName);
    pc.disable_interrupts();
    writing = false;
}

platform::FarAddress hook(uint8_t number, platform::HandlerFunction handler) {
    platform::FarAddress previous = int21::get_vector(pc, number);
    int21::set_vector(pc, number, pc.bind_handler(handler, nullptr));
    return previous;
}

char upper(char c) {
    return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c;
}

bool starts_with(const char* tail, const char* word) {
    for (; *word != 0; ++tail, ++word) {
        if (upper(*tail) != *word) return false;
    }
    return true;
}

int hex_digit(char c) {
    c = upper(c);
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// "nn file": the memory of the program that vector nn points into.
bool write_program_memory(const char* argument) {
    int high = hex_digit(argument[0]);
    int low = hex_digit(argument[1]);
    if (high < 0 || low < 0 || argument[2] != ' ') return false;
    auto number = uint16_t(high * 16 + low);
    uint16_t segment = pc.read_word({uint16_t(number * 4 + 2), 0});
    return test_program_io::write_file(pc, argument + 3, {0, uint16_t(segment - 1)},
                                       kSegmentDumpBytes);
}

[[noreturn]] void stay_resident() {
    indos = int21::indos_address(pc);
    previous_timer = hook(vec::kTimer, on_timer);
    previous_keyboard = hook(vec::kKeyboard, on_keyboard);
    test_program_io::print(pc, kInstalled);
    platform::FarAddress top = pc.heap_top();
    int21::keep(pc, 0,
                uint16_t(top.segment + (top.offset + 15) / 16 - platform::real_dos::psp_segment()));
    pc.terminate(1);
}

} // namespace

int platform::real_dos::program_main() {
    const char* tail = test_program_io::command_tail(pc);
    if (starts_with(tail, kResidentSwitch) && tail[2] == 0) stay_resident();
    bool written = starts_with(tail, kSegmentSwitch)
                       ? write_program_memory(tail + sizeof kSegmentSwitch - 1)
                       : write_dump(tail);
    if (written) return 0;
    test_program_io::print(pc, kNotWritten);
    return 1;
}
