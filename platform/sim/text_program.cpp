/*
 * Plays a foreground program that does its output and input through software interrupts of the
 * simulated machine. The main routine draws the configured lines on page 0, places the cursor,
 * then gathers key words in keys_ until the quit key arrives; characters() can then reduce those
 * words to text.
 */
#include "platform/sim/text_program.h"

#include "platform/bios_functions.h"
#include "platform/dos_functions.h"
#include "platform/interrupt_numbers.h"

namespace platform::sim {

namespace {
constexpr uint8_t kColumns = 80;
constexpr uint8_t kHiddenCursor = 0x20;
} // namespace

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
            // One cell per call. The write service leaves the cursor where it is, so the position
            // has to be set again for the next column.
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

uint16_t TextProgram::read_key(Pc& pc) {
    Registers regs{};
    switch (options_.reading) {
    case Reading::bios_read:
        regs.set_ah(keyboard_fn::kRead);
        break;
    case Reading::bios_read_extended:
        regs.set_ah(keyboard_fn::kReadExtended);
        break;
    case Reading::dos_read:
        regs.set_ah(dos_fn::kReadNoEcho);
        pc.interrupt(vec::kDos, regs);
        // DOS hands back a character without a scan code, so the high byte is zero: Escape arrives
        // as 0x001B here but as 0x011B from the BIOS, and quit_key must be given in the matching
        // form.
        return regs.al();
    }
    pc.interrupt(vec::kKeyboardService, regs);
    return regs.ax;
}

void TextProgram::main(Pc& pc) {
    show_text(pc);
    for (;;) {
        uint16_t key = read_key(pc);
        keys_.push_back(key);
        // The quit key is stored before this test, so it is the last entry of keys(). Without a
        // quit key the loop has no exit.
        if (options_.quit_key && key == *options_.quit_key) return;
    }
}

std::string TextProgram::characters() const {
    std::string out;
    for (uint16_t key : keys_)
        if ((key & 0xFF) != 0) out += char(key & 0xFF);
    return out;
}

} // namespace platform::sim
