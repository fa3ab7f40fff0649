// SHOWKEYS: a foreground program for tests on a real PC or in an emulator. It clears the screen
// by setting the text mode it finds again (80-column colour or monochrome), shows a text file from
// the top of the screen, puts the cursor where it is told, and then reads keys through the
// BIOS keyboard service (INT 16h, function 00h), appending each key word to KEYS.LOG as four hex
// digits and a line end; the log is created empty once the screen is shown, which tells a test
// that keys can come. F10 ends it. The screen is never changed after the start, so that a
// pop-up's restoration can be checked against it.
//
//   SHOWKEYS text-file row column
#include "apps/dos/test_program_io.h"
#include "platform/bios_data_area.h"
#include "platform/bios_functions.h"
#include "platform/dos/dos_pc.h"
#include "platform/dos/runtime.h"
#include "platform/interrupt_numbers.h"
#include "platform/scan_codes.h"

namespace {

namespace bda = platform::bda;
namespace vec = platform::vec;

constexpr uint16_t kColumns = 80;
constexpr uint16_t kRows = 25;
constexpr uint8_t kNormalAttribute = 0x07;
constexpr uint16_t kEndKey = platform::scan::kF10 << 8;
constexpr int kTextCapacity = kColumns * kRows * 2;
constexpr char kLogName[] = "KEYS.LOG";

platform::real_dos::DosPc pc;
char text[kTextCapacity];

// Sets the present mode again, which clears the screen; gives the segment of its text.
uint16_t clear_screen() {
    uint8_t mode = pc.read_byte({bda::kVideoMode, bda::kSegment});
    platform::Registers regs{};
    regs.set_ah(platform::video_fn::kSetMode);
    regs.set_al(mode);
    pc.interrupt(vec::kVideo, regs);
    return test_program_io::text_screen_segment(pc);
}

void show(int count, uint16_t screen) {
    uint16_t row = 0, column = 0;
    for (int i = 0; i < count && row < kRows; ++i) {
        char c = text[i];
        if (c == '\r') continue;
        if (c == '\n') {
            ++row;
            column = 0;
            continue;
        }
        if (column < kColumns) {
            auto cell = uint16_t((row * kColumns + column) * 2);
            pc.write_byte({cell, screen}, uint8_t(c));
            pc.write_byte({uint16_t(cell + 1), screen}, kNormalAttribute);
        }
        ++column;
    }
}

void set_cursor(uint8_t row, uint8_t column) {
    platform::Registers regs{};
    regs.set_ah(platform::video_fn::kSetCursorPosition);
    regs.set_dh(row);
    regs.set_dl(column);
    pc.interrupt(vec::kVideo, regs);
}

// The next blank-separated word of `p`, zero-terminated in place.
char* next_word(char*& p) {
    while (*p == ' ')
        ++p;
    char* word = p;
    while (*p != 0 && *p != ' ')
        ++p;
    if (*p != 0) *p++ = 0;
    return word;
}

uint8_t number(const char* digits) {
    unsigned value = 0;
    for (; *digits >= '0' && *digits <= '9'; ++digits)
        value = value * 10 + unsigned(*digits - '0');
    return uint8_t(value);
}

void log_key(uint16_t key) {
    constexpr char kHex[] = "0123456789ABCDEF";
    char line[6];
    for (int i = 0; i < 4; ++i)
        line[i] = kHex[(key >> (12 - 4 * i)) & 0xF];
    line[4] = '\r';
    line[5] = '\n';
    test_program_io::append_file(pc, kLogName, line, sizeof line);
}

} // namespace

int platform::real_dos::program_main() {
    char tail[128];
    const char* given = test_program_io::command_tail(pc);
    int n = 0;
    while (given[n] != 0 && n < int(sizeof tail) - 1)
        tail[n] = given[n], ++n;
    tail[n] = 0;
    char* p = tail;
    const char* name = next_word(p);
    uint8_t row = number(next_word(p));
    uint8_t column = number(next_word(p));

    uint16_t screen = clear_screen();
    int count = test_program_io::read_file(pc, name, text, sizeof text);
    if (count > 0) show(count, screen);
    set_cursor(row, column);
    test_program_io::write_file(pc, kLogName, pc.far_address_of(text), 0);
    for (;;) {
        platform::Registers regs{};
        regs.set_ah(platform::keyboard_fn::kRead);
        pc.interrupt(vec::kKeyboardService, regs);
        log_key(regs.ax);
        if (regs.ax == kEndKey) return 0;
    }
}
