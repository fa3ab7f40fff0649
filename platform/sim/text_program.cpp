/*
 * Plays the part of a DOS program on the simulated machine: main paints the text, places the
 * cursor and then repeats read_next until that returns false. Screen output and all the readings
 * except buffer_read go out as software interrupts, so a handler hooked on those vectors sees
 * them. Whatever the reading, each key or character ends in keep, which records it and compares it
 * with the quit key. Without a quit key the loop does not end by itself.
 */
#include "platform/sim/text_program.h"

#include "platform/bios_data_area.h"
#include "platform/bios_functions.h"
#include "platform/dos_functions.h"
#include "platform/interrupt_numbers.h"
#include "platform/keyboard_buffer.h"
#include "platform/sim/machine.h"

namespace platform::sim {

namespace {
constexpr uint8_t kColumns = 80;
// As the start line in CH, bit 5 turns the cursor off.
constexpr uint8_t kHiddenCursor = 0x20;
constexpr uint8_t kLineCapacity = 80; // of the 0Ah buffer, its CR included
} // namespace

// Each character takes two calls, because writing a cell does not move the cursor. BH stays zero,
// so the text goes to page 0, and what lies past column 79 of a line is dropped.
void TextProgram::show_text(Pc& pc) {
    for (size_t row = 0; row < options_.lines.size(); ++row) {
        Registers regs{};
        regs.set_ah(video_fn::kSetCursorPosition);
        regs.set_dh(uint8_t(row));
        pc.interrupt(vec::kVideo, regs);
        const std::string& line = options_.lines[row];
        for (size_t column = 0; column < line.size() && column < kColumns; ++column) {
            Registers cell{};
            cell.set_ah(video_fn::kSetCursorPosition);
            cell.set_dh(uint8_t(row));
            cell.set_dl(uint8_t(column));
            pc.interrupt(vec::kVideo, cell);
            cell.set_ah(video_fn::kWriteCell);
            cell.set_al(uint8_t(line[column]));
            cell.set_bl(options_.attribute);
            cell.cx = 1;
            pc.interrupt(vec::kVideo, cell);
        }
    }
    Registers cursor{};
    cursor.set_ah(video_fn::kSetCursorPosition);
    cursor.set_dh(options_.cursor_row);
    cursor.set_dl(options_.cursor_column);
    pc.interrupt(vec::kVideo, cursor);
    if (options_.hide_cursor) {
        Registers shape{};
        shape.set_ah(video_fn::kSetCursorShape);
        shape.set_ch(kHiddenCursor);
        pc.interrupt(vec::kVideo, shape);
    }
}

uint16_t TextProgram::bios_read(Pc& pc, uint8_t function) {
    Registers regs{};
    regs.set_ah(function);
    pc.interrupt(vec::kKeyboardService, regs);
    return regs.ax;
}

// The peek waits a moment when no key waits (the BIOS's poll takes an event).
uint16_t TextProgram::bios_peek_read(Pc& pc, uint8_t peek, uint8_t read) {
    Registers regs{};
    do {
        // AH is set again on each pass because the answer comes back in AX. The zero flag means
        // that no key waits.
        regs.set_ah(peek);
        pc.interrupt(vec::kKeyboardService, regs);
    } while (regs.zero());
    uint16_t peeked = regs.ax;
    uint16_t key = bios_read(pc, read);
    // A handler that shows one key to the peek and gives another to the read leaves a pair here.
    if (key != peeked) mismatches_.push_back({peeked, key});
    return key;
}

// Only AL counts, so a quit key for the DOS readings needs a zero high byte: Esc arrives as 0x001B
// and does not equal the BIOS key word 0x011B.
uint16_t TextProgram::dos_read(Pc& pc, uint8_t function) {
    Registers regs{};
    regs.set_ah(function);
    pc.interrupt(vec::kDos, regs);
    return regs.al();
}

uint16_t TextProgram::dos_poll(Pc& pc) {
    for (;;) {
        Registers regs{};
        regs.set_ah(dos_fn::kDirectConsole);
        regs.set_dl(dos_value::kDirectInput);
        pc.interrupt(vec::kDos, regs);
        if (!regs.zero()) return regs.al();
        // The cast requires that pc really is a Machine.
        static_cast<Machine&>(pc).halt_for_key();
    }
}

bool TextProgram::dos_read_line(Pc& pc) {
    // DOS takes the capacity from the first byte, puts the count without the CR into the second
    // and the text after it. For "ab" the count is 2, and the loop keeps line_[2] to line_[4]: a,
    // b and CR.
    line_[0] = kLineCapacity;
    Registers regs{};
    regs.set_ah(dos_fn::kReadLine);
    FarAddress buffer = pc.far_address_of(line_);
    regs.dx = buffer.offset;
    regs.ds = buffer.segment;
    pc.interrupt(vec::kDos, regs);
    // In the loop keep stands before the &&, so the rest of the line is still recorded after the
    // quit key.
    bool go_on = true;
    for (int i = 0; i <= line_[1]; ++i) // the characters and the CR after them
        go_on = keep(line_[2 + i]) && go_on;
    return go_on;
}

bool TextProgram::dos_read_handle(Pc& pc) {
    FarAddress buffer = pc.far_address_of(line_);
    Registers regs{};
    regs.set_ah(dos_fn::kRead);
    regs.bx = dos_value::kStandardInput;
    regs.cx = sizeof line_;
    regs.dx = buffer.offset;
    regs.ds = buffer.segment;
    pc.interrupt(vec::kDos, regs);
    // With carry set AX holds an error code instead of a byte count, so nothing is kept then.
    bool go_on = true;
    for (int i = 0; !regs.carry() && i < regs.ax; ++i)
        go_on = keep(line_[i]) && go_on;
    return go_on;
}

// As a program that empties or tests the buffer itself does, through its head and tail words.
uint16_t TextProgram::buffer_read(Pc& pc) {
    uint16_t key = 0;
    while (!take_buffered_key(pc, key))
        static_cast<Machine&>(pc).halt_for_key();
    return key;
}

// The key is recorded before it is tested, so keys() contains the quit key too.
bool TextProgram::keep(uint16_t key) {
    keys_.push_back(key);
    return !(options_.quit_key && key == *options_.quit_key);
}

bool TextProgram::read_next(Pc& pc) {
    switch (options_.reading) {
    case Reading::bios_read:
        return keep(bios_read(pc, keyboard_fn::kRead));
    case Reading::bios_peek_read:
        return keep(bios_peek_read(pc, keyboard_fn::kPeek, keyboard_fn::kRead));
    case Reading::bios_read_extended:
        return keep(bios_read(pc, keyboard_fn::kReadExtended));
    case Reading::bios_peek_read_extended:
        return keep(bios_peek_read(pc, keyboard_fn::kPeekExtended, keyboard_fn::kReadExtended));
    case Reading::dos_read_echo:
        return keep(dos_read(pc, dos_fn::kReadWithEcho));
    case Reading::dos_poll:
        return keep(dos_poll(pc));
    case Reading::dos_read_raw:
        return keep(dos_read(pc, dos_fn::kReadRaw));
    case Reading::dos_read:
        return keep(dos_read(pc, dos_fn::kReadNoEcho));
    case Reading::dos_read_line:
        return dos_read_line(pc);
    case Reading::dos_read_handle:
        return dos_read_handle(pc);
    case Reading::bios_buffer:
        return keep(buffer_read(pc));
    }
    return false;
}

void TextProgram::main(Pc& pc) {
    show_text(pc);
    while (read_next(pc)) {}
}

// F1 arrives from the BIOS as 0x3B00 and adds nothing here, while 0x1E61 adds "a".
std::string TextProgram::characters() const {
    std::string out;
    for (uint16_t key : keys_)
        if ((key & 0xFF) != 0) out += char(key & 0xFF);
    return out;
}

} // namespace platform::sim
