// SHOWKEYS: a foreground program for tests on a real PC or in an emulator. It clears the screen
// by setting the text mode it finds again (80-column colour or monochrome), shows a text file from
// the top of the screen, puts the cursor where it is told, and then reads keys in one of the ways
// DOS programs read them, appending each key word to KEYS.LOG as four hex digits and a line end;
// the log is created empty once the screen is shown, which tells a test that keys can come. F10
// ends it. Unless the way of reading echoes, the screen is never changed after the start, so that
// a pop-up's restoration can be checked against it.
//
//   SHOWKEYS text-file row column [way]
//
// The ways: 16-00 (INT 16h function 00h, the default), 16-01 (01h until a key waits, then 00h),
// 16-10, 16-11 (the same with the enhanced keyboard's 10h and 11h), 21-01, 21-07, 21-08 (INT 21h
// functions that wait for a character), 21-06 (function 06h with DL = FFh, polled), 21-0A (a line
// through function 0Ah), 21-3F (a line read from handle 0), BDA (the BIOS buffer at 0040:001Eh
// through its head and tail words). DOS gives characters alone (an F10 as 00h, then 44h); a line
// is logged with its CR (and LF) when Enter ends it, and ends the program. A peek that showed a
// key other than the one the read after it returned is logged as "P" and the key it showed.
#include "apps/dos/test_program_io.h"
#include "platform/bios_data_area.h"
#include "platform/bios_functions.h"
#include "platform/dos/dos_pc.h"
#include "platform/dos/runtime.h"
#include "platform/dos_functions.h"
#include "platform/interrupt_numbers.h"
#include "platform/keyboard_buffer.h"
#include "platform/scan_codes.h"

namespace {

namespace bda = platform::bda;
namespace vec = platform::vec;

constexpr uint16_t kColumns = 80;
constexpr uint16_t kRows = 25;
constexpr uint8_t kNormalAttribute = 0x07;
constexpr uint16_t kEndKey = platform::scan::kF10 << 8;
constexpr uint8_t kLineCapacity = 80;
constexpr int kTextCapacity = kColumns * kRows * 2;
constexpr char kLogName[] = "KEYS.LOG";

platform::real_dos::DosPc pc;
char text[kTextCapacity];
uint8_t line[2 + kLineCapacity + 1]; // 0Ah's buffer: capacity, count, characters, CR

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

void log_entry(const char* prefix, int prefix_length, uint16_t key) {
    constexpr char kHex[] = "0123456789ABCDEF";
    char entry[7];
    int n = 0;
    for (int i = 0; i < prefix_length; ++i)
        entry[n++] = prefix[i];
    for (int i = 0; i < 4; ++i)
        entry[n++] = kHex[(key >> (12 - 4 * i)) & 0xF];
    entry[n++] = '\r';
    entry[n++] = '\n';
    test_program_io::append_file(pc, kLogName, entry, uint16_t(n));
}

void log_key(uint16_t key) {
    log_entry("", 0, key);
}

// --- the ways of reading: each gives the next key, or logs a whole line and gives kEndKey -------

uint16_t bios(uint8_t function) {
    platform::Registers regs{};
    regs.set_ah(function);
    pc.interrupt(vec::kKeyboardService, regs);
    return regs.ax;
}

uint16_t peek_then_read(uint8_t peek, uint8_t read) {
    platform::Registers regs{};
    do {
        regs.set_ah(peek);
        pc.interrupt(vec::kKeyboardService, regs);
    } while (regs.zero());
    uint16_t key = bios(read);
    if (key != regs.ax) log_entry("P", 1, regs.ax);
    return key;
}

uint16_t dos_character(uint8_t function) {
    platform::Registers regs{};
    regs.set_ah(function);
    regs.set_dl(platform::dos_value::kDirectInput);
    pc.interrupt(vec::kDos, regs);
    return regs.al();
}

uint16_t read_16_00() {
    return bios(platform::keyboard_fn::kRead);
}
uint16_t read_16_10() {
    return bios(platform::keyboard_fn::kReadExtended);
}
uint16_t read_16_01() {
    return peek_then_read(platform::keyboard_fn::kPeek, platform::keyboard_fn::kRead);
}
uint16_t read_16_11() {
    return peek_then_read(platform::keyboard_fn::kPeekExtended,
                          platform::keyboard_fn::kReadExtended);
}
uint16_t read_21_01() {
    return dos_character(platform::dos_fn::kReadWithEcho);
}
uint16_t read_21_07() {
    return dos_character(platform::dos_fn::kReadRaw);
}
uint16_t read_21_08() {
    return dos_character(platform::dos_fn::kReadNoEcho);
}

uint16_t read_21_06() {
    for (;;) {
        platform::Registers regs{};
        regs.set_ah(platform::dos_fn::kDirectConsole);
        regs.set_dl(platform::dos_value::kDirectInput);
        pc.interrupt(vec::kDos, regs);
        if (!regs.zero()) return regs.al();
    }
}

uint16_t read_21_0a() {
    line[0] = kLineCapacity;
    platform::Registers regs{};
    regs.set_ah(platform::dos_fn::kReadLine);
    platform::FarAddress buffer = pc.far_address_of(line);
    regs.dx = buffer.offset;
    regs.ds = buffer.segment;
    pc.interrupt(vec::kDos, regs);
    for (int i = 0; i <= line[1]; ++i) // the characters and the CR after them
        log_key(line[2 + i]);
    return kEndKey;
}

uint16_t read_21_3f() {
    platform::Registers regs{};
    regs.set_ah(platform::dos_fn::kRead);
    regs.bx = platform::dos_value::kStandardInput;
    regs.cx = sizeof line;
    platform::FarAddress buffer = pc.far_address_of(line);
    regs.dx = buffer.offset;
    regs.ds = buffer.segment;
    pc.interrupt(vec::kDos, regs);
    for (int i = 0; !regs.carry() && i < regs.ax; ++i)
        log_key(line[i]);
    return kEndKey;
}

// As editors and games do, through the buffer's head and tail words.
uint16_t read_bda() {
    uint16_t key = 0;
    while (!platform::take_buffered_key(pc, key)) {}
    return key;
}

struct Way {
    char name[6];
    uint16_t (*read)();
};
constexpr Way kWays[] = {
    {"16-00", read_16_00}, {"16-01", read_16_01}, {"16-10", read_16_10}, {"16-11", read_16_11},
    {"21-01", read_21_01}, {"21-06", read_21_06}, {"21-07", read_21_07}, {"21-08", read_21_08},
    {"21-0A", read_21_0a}, {"21-3F", read_21_3f}, {"BDA", read_bda},
};

bool same(const char* a, const char* b) {
    while (*a != 0 && *a == *b)
        ++a, ++b;
    return *a == *b;
}

uint16_t (*way_named(const char* name))() {
    for (const Way& way : kWays)
        if (same(way.name, name)) return way.read;
    return read_16_00;
}

// F10: the BIOS's key word, or DOS's 00h and 44h.
bool ends(uint16_t key, uint16_t before) {
    return key == kEndKey || (before == 0 && key == platform::scan::kF10);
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
    uint16_t (*read)() = way_named(next_word(p));

    uint16_t screen = clear_screen();
    int count = test_program_io::read_file(pc, name, text, sizeof text);
    if (count > 0) show(count, screen);
    set_cursor(row, column);
    test_program_io::write_file(pc, kLogName, pc.far_address_of(text), 0);
    for (uint16_t before = 1;;) {
        uint16_t key = read();
        if (key == kEndKey && (read == read_21_0a || read == read_21_3f)) return 0;
        log_key(key);
        if (ends(key, before)) return 0;
        before = key;
    }
}
