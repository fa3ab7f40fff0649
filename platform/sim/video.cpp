/*
 * Carries out INT 10h calls by changing the BIOS data area and the text cells in simulated memory.
 * The mode, columns, page size, active page and cursors live in that memory and not in members, so
 * a program that reads or writes them there shares them with this code. bios_video_service picks a
 * handler from a table by AH, and the handlers find their cells through page_cell. boot has to run
 * before the rest, since it fills in the values from which addresses and limits are computed.
 */
#include "platform/sim/video.h"

#include "platform/bios_data_area.h"
#include "platform/bios_functions.h"
#include "platform/memory_map.h"
#include "platform/ports.h"
#include "platform/sim/machine_parts.h"

#include <algorithm>

namespace platform::sim {

namespace {

constexpr uint8_t kMonochromeMode = 7;
constexpr uint8_t kBlank = ' ';
constexpr uint8_t kNormalAttribute = 0x07;
constexpr uint8_t kKeepScreen = 0x80; // bit 7 of AL in set mode
constexpr uint16_t kColourCursor = 0x0607;
constexpr uint16_t kMonochromeCursor = 0x0B0C;
constexpr uint16_t kColourCrtc = 0x03D4;
constexpr uint16_t kMonochromeCrtc = 0x03B4;
constexpr uint8_t kVerticalRetraceEvery = 16; // status reads

FarAddress bda_at(uint16_t offset) {
    return {offset, bda::kSegment};
}

bool text_mode(uint8_t mode) {
    return mode <= 3 || mode == kMonochromeMode;
}
int mode_columns(uint8_t mode) {
    return mode <= 1 ? 40 : (mode == 4 || mode == 5) ? 40 : 80;
}

} // namespace

// Only the table and the members are set up here, and the configuration is checked; memory is
// first written by boot. Function numbers that get no entry stay null, which bios_video_service
// tests for.
Video::Video(Machine& machine, const MachineConfig& config)
    : machine_(machine), adapter_(config.adapter), boot_mode_(config.video_mode),
      boot_rows_(config.rows) {
    services_[video_fn::kSetMode] = &Video::set_mode;
    services_[video_fn::kSetCursorShape] = &Video::set_cursor_shape;
    services_[video_fn::kSetCursorPosition] = &Video::set_cursor_position;
    services_[video_fn::kReadCursor] = &Video::read_cursor;
    services_[video_fn::kSelectPage] = &Video::select_page;
    services_[video_fn::kScrollUp] = &Video::scroll_up;
    services_[video_fn::kScrollDown] = &Video::scroll_down;
    services_[video_fn::kReadCell] = &Video::read_cell;
    services_[video_fn::kWriteCell] = &Video::write_cell;
    services_[video_fn::kWriteCharacter] = &Video::write_character;
    services_[video_fn::kTeletype] = &Video::teletype_service;
    services_[video_fn::kGetMode] = &Video::get_mode;
    services_[video_fn::kAlternateSelect] = &Video::alternate_select;
    if (!supports(boot_mode_)) throw std::invalid_argument("the adapter has no such video mode");
    // More than 25 rows are accepted only together with a text mode.
    if (!can_show_rows(boot_rows_) || (boot_rows_ != 25 && !text_mode(boot_mode_)))
        throw std::invalid_argument("the adapter cannot show that many rows");
}

bool Video::can_show_rows(int rows) const {
    return rows == 25 || (rows == 43 && has_ega_bios()) || (rows == 50 && adapter_ == Adapter::vga);
}

// Only the page size and, on EGA and VGA, the row count and character height change; the cells and
// the cursor positions stay as they are.
void Video::set_text_rows(int rows) {
    if (!can_show_rows(rows)) throw std::invalid_argument("the adapter cannot show that many rows");
    set_rows(rows);
}

bool Video::has_ega_bios() const {
    return adapter_ == Adapter::ega || adapter_ == Adapter::vga;
}

bool Video::supports(uint8_t mode) const {
    switch (adapter_) {
    case Adapter::mda:
        return mode == kMonochromeMode;
    case Adapter::cga:
        return mode <= 6;
    default:
        return mode <= 7 || mode == 0x0D || mode == 0x0E || mode == 0x10 || mode == 0x12 ||
               mode == 0x13;
    }
}

// apply_mode always sets 25 rows, so a larger count has to be set after it.
void Video::boot() {
    apply_mode(boot_mode_, true);
    if (boot_rows_ != 25) set_rows(boot_rows_);
}

// The order matters: set_rows computes the page size from the column count, and the clearing loop
// needs the mode for the segment and the page size for the cell addresses. All eight cursor
// positions go back to the top left corner, whether or not the screen is cleared.
void Video::apply_mode(uint8_t mode, bool clear) {
    Memory& m = machine_.parts().memory;
    m.set_byte(bda_at(bda::kVideoMode), mode);
    m.set_word(bda_at(bda::kColumns), uint16_t(mode_columns(mode)));
    m.set_word(bda_at(bda::kPageStart), 0);
    m.set_byte(bda_at(bda::kActivePage), 0);
    for (int page = 0; page < 8; ++page)
        m.set_word(bda_at(uint16_t(bda::kCursorPositions + 2 * page)), 0);
    bool mono = mode == kMonochromeMode;
    m.set_word(bda_at(bda::kCursorShape), mono ? kMonochromeCursor : kColourCursor);
    m.set_word(bda_at(bda::kCrtcPort), mono ? kMonochromeCrtc : kColourCrtc);
    set_rows(25);
    if (clear && text_mode(mode)) {
        for (int page = 0; page < pages(); ++page)
            for (int r = 0; r < rows(); ++r)
                for (int c = 0; c < columns(); ++c) {
                    FarAddress cell = page_cell(uint8_t(page), r, c);
                    m.set_byte(cell, kBlank);
                    m.set_byte(cell.plus(1), kNormalAttribute);
                }
    } else if (clear) {
        m.fill({0, text_segment()}, 0, 0x4000);
    }
}

void Video::set_rows(int rows) {
    Memory& m = machine_.parts().memory;
    // Rounded up to a multiple of 256 bytes: 80 columns by 25 rows take 4000 bytes and give 4096,
    // and 50 rows take 8000 and give 8192.
    uint16_t page_bytes = uint16_t((columns() * rows * 2 + 0xFF) & ~0xFF);
    m.set_word(bda_at(bda::kPageSize), page_bytes);
    if (!has_ega_bios()) return; // the row count lives in the data area of EGA and VGA only
    m.set_byte(bda_at(bda::kRowsMinusOne), uint8_t(rows - 1));
    // 25 rows use the adapter's full character height, 16 lines on VGA and 14 on EGA; 43 and 50
    // rows use the 8-line characters.
    uint16_t height = rows == 25 ? (adapter_ == Adapter::vga ? 16 : 14) : 8;
    m.set_word(bda_at(bda::kCharacterHeight), height);
}

int Video::rows() {
    if (!has_ega_bios()) return 25;
    return machine_.parts().memory.byte(bda_at(bda::kRowsMinusOne)) + 1;
}

int Video::columns() {
    return machine_.parts().memory.word(bda_at(bda::kColumns));
}

uint16_t Video::text_segment() {
    uint8_t mode = machine_.parts().memory.byte(bda_at(bda::kVideoMode));
    return mode == kMonochromeMode ? segment::kMonochromeText : segment::kColourText;
}

int Video::pages() {
    if (adapter_ == Adapter::mda) return 1;
    int page_bytes = machine_.parts().memory.word(bda_at(bda::kPageSize));
    int memory = adapter_ == Adapter::cga ? 0x4000 : 0x8000;
    // With pages of 4096 bytes a CGA has 4 and a VGA 8; with 50 rows the VGA's pages take 8192
    // bytes and 4 fit. The inner max avoids a division by zero when the page size in memory is 0,
    // and the outer one keeps at least one page.
    return std::max(1, std::min(8, memory / std::max(page_bytes, 1)));
}

// The column may exceed the row's width, as only row * columns + column counts; write_cell relies
// on this and passes row 0 with a running index. Page 1, row 2, column 3 in 80 columns gives 4096
// + 163 * 2 = 4422.
FarAddress Video::page_cell(uint8_t page, int row, int column) {
    uint16_t page_bytes = machine_.parts().memory.word(bda_at(bda::kPageSize));
    return {uint16_t(page * page_bytes + (row * columns() + column) * 2), text_segment()};
}

// Starts from the page start word that select_page stores, where page_cell multiplies the page
// number by the page size.
FarAddress Video::cell_address(int row, int column) {
    Memory& m = machine_.parts().memory;
    return {uint16_t(m.word(bda_at(bda::kPageStart)) + (row * columns() + column) * 2),
            text_segment()};
}

Cursor Video::cursor() {
    Memory& m = machine_.parts().memory;
    uint8_t page = m.byte(bda_at(bda::kActivePage));
    uint16_t position = m.word(bda_at(uint16_t(bda::kCursorPositions + 2 * page)));
    return {uint8_t(position >> 8), uint8_t(position), m.byte(bda_at(bda::kCursorStartLine)),
            m.byte(bda_at(bda::kCursorEndLine))};
}

// EGA and VGA answer on both ports. The horizontal bit flips on each read, so a program that waits
// for it to change gets on after one more read; the vertical bit is set on reads 16, 32 and so on
// and is not kept in status_.
std::optional<uint8_t> Video::read_status(uint16_t port) {
    bool colour_port = port == port::kCgaStatus;
    bool present = adapter_ == Adapter::cga   ? colour_port
                   : adapter_ == Adapter::mda ? !colour_port
                                              : true;
    if (!present) return std::nullopt;
    ++status_reads_;
    status_ ^= port_value::kHorizontalRetrace;
    bool vertical = status_reads_ % kVerticalRetraceEvery == 0;
    return uint8_t(status_ | (vertical ? port_value::kVerticalRetrace : 0));
}

// --- INT 10h ---------------------------------------------------------------------------------

// As the keyboard service: a function of the VGA's BIOS that is not modelled fails loudly, any
// other number comes back unchanged.
void Video::bios_video_service(Registers& regs) {
    uint8_t function = regs.ah();
    if (function >= services_.size()) return;
    if (!services_[function]) fault("INT 10h function " + hex(function) + " is not modelled");
    (this->*services_[function])(regs);
}

// AL = 0x83 selects mode 3 and leaves the cells alone. The mode is stored without bit 7, and a
// mode that the adapter lacks changes nothing.
void Video::set_mode(Registers& regs) {
    uint8_t mode = uint8_t(regs.al() & ~kKeepScreen);
    if (supports(mode)) apply_mode(mode, (regs.al() & kKeepScreen) == 0);
}

void Video::set_cursor_shape(Registers& regs) {
    Memory& m = machine_.parts().memory;
    m.set_byte(bda_at(bda::kCursorStartLine), regs.ch());
    m.set_byte(bda_at(bda::kCursorEndLine), regs.cl());
}

// The data area has room for eight positions, hence the mask. Row and column must each fit a byte;
// they are not checked against the screen size.
void Video::put_cursor(uint8_t page, int row, int column) {
    machine_.parts().memory.set_word(bda_at(uint16_t(bda::kCursorPositions + 2 * (page & 7))),
                                     uint16_t(row << 8 | column));
}

void Video::set_cursor_position(Registers& regs) {
    put_cursor(regs.bh(), regs.dh(), regs.dl());
}

void Video::read_cursor(Registers& regs) {
    Memory& m = machine_.parts().memory;
    regs.dx = m.word(bda_at(uint16_t(bda::kCursorPositions + 2 * (regs.bh() & 7))));
    regs.cx = m.word(bda_at(bda::kCursorShape));
}

// A page beyond pages() is ignored. Page 2 with pages of 4096 bytes puts the page start at 8192.
void Video::select_page(Registers& regs) {
    if (regs.al() >= pages()) return;
    Memory& m = machine_.parts().memory;
    m.set_byte(bda_at(bda::kActivePage), regs.al());
    m.set_word(bda_at(bda::kPageStart), uint16_t(regs.al() * m.word(bda_at(bda::kPageSize))));
}

// Works on the active page within the rectangle CH, CL to DH, DL, both corners included. The lower
// right corner is cut to the screen, and a rectangle that is empty after that is left alone. Freed
// rows get blanks with the attribute in BH.
void Video::scroll(Registers& regs, bool up) {
    Memory& m = machine_.parts().memory;
    int top = regs.ch(), left = regs.cl();
    int bottom = std::min<int>(regs.dh(), rows() - 1),
        right = std::min<int>(regs.dl(), columns() - 1);
    if (top > bottom || left > right) return;
    int height = bottom - top + 1;
    // A count of 0, or one of at least the height, blanks the whole rectangle.
    int lines = regs.al() == 0 || regs.al() >= height ? height : regs.al();
    uint8_t page = m.byte(bda_at(bda::kActivePage));
    // Rows are filled starting from the edge the text moves towards, so that each source row is
    // read before it is overwritten. For rows 5 to 9 moved up by 2, rows 5, 6 and 7 take 7, 8 and
    // 9, then 8 and 9 become blank; moved down, 9, 8 and 7 take 7, 6 and 5.
    for (int i = 0; i < height; ++i) {
        int row = up ? top + i : bottom - i;
        int from = up ? row + lines : row - lines;
        bool blank = up ? from > bottom : from < top;
        for (int c = left; c <= right; ++c) {
            FarAddress to = page_cell(page, row, c);
            if (blank) {
                m.set_byte(to, kBlank);
                m.set_byte(to.plus(1), regs.bh());
            } else {
                m.set_word(to, m.word(page_cell(page, from, c)));
            }
        }
    }
}

void Video::scroll_up(Registers& regs) {
    scroll(regs, true);
}
void Video::scroll_down(Registers& regs) {
    scroll(regs, false);
}

void Video::read_cell(Registers& regs) {
    Memory& m = machine_.parts().memory;
    uint16_t position = m.word(bda_at(uint16_t(bda::kCursorPositions + 2 * (regs.bh() & 7))));
    // The character is the low byte of the cell's word and the attribute the high one, so they
    // arrive in AL and AH.
    regs.ax = m.word(page_cell(regs.bh(), position >> 8, position & 0xFF));
}

// Writes CX copies from the page's cursor on and leaves the cursor where it is. A run continues on
// the next row: from row 0, column 78 of 80, four copies fill columns 78 and 79 and then columns 0
// and 1 of row 1. It stops at the last cell of the page, and CX = 0 writes nothing.
void Video::write_cell(Registers& regs) {
    Memory& m = machine_.parts().memory;
    uint16_t position = m.word(bda_at(uint16_t(bda::kCursorPositions + 2 * (regs.bh() & 7))));
    int index = (position >> 8) * columns() + (position & 0xFF);
    int cells = rows() * columns();
    for (int i = 0; i < regs.cx && index + i < cells; ++i) {
        FarAddress cell = page_cell(regs.bh(), 0, index + i);
        m.set_byte(cell, regs.al());
        m.set_byte(cell.plus(1), regs.bl());
    }
}

// Counts and wraps as write_cell does, but the attributes already in the cells stay and BL is
// ignored.
void Video::write_character(Registers& regs) {
    Memory& m = machine_.parts().memory;
    uint16_t position = m.word(bda_at(uint16_t(bda::kCursorPositions + 2 * (regs.bh() & 7))));
    int index = (position >> 8) * columns() + (position & 0xFF);
    int cells = rows() * columns();
    for (int i = 0; i < regs.cx && index + i < cells; ++i)
        m.set_byte(page_cell(regs.bh(), 0, index + i), regs.al());
}

void Video::teletype_service(Registers& regs) {
    teletype(regs.al());
}

// Writes at the cursor of the active page and moves it on; a printed character takes on the
// attribute already in its cell. The bell leaves the cursor alone, and a line feed keeps the
// column.
void Video::teletype(uint8_t character) {
    Memory& m = machine_.parts().memory;
    uint8_t page = m.byte(bda_at(bda::kActivePage));
    Cursor at = cursor();
    int row = at.row, column = at.column;
    switch (character) {
    case 0x07:
        machine_.parts().timer.ring_bell();
        return;
    case 0x08:
        // Backspace stops at column 0 and erases nothing.
        column = std::max(0, column - 1);
        break;
    case 0x0A:
        ++row;
        break;
    case 0x0D:
        column = 0;
        break;
    default:
        m.set_byte(page_cell(page, row, column), character);
        if (++column == columns()) {
            column = 0;
            ++row;
        }
    }
    // A character written at row 24, column 79 of an 80 by 25 screen moves the position to row 25,
    // column 0; the page then scrolls up by one and the cursor ends at row 24, column 0.
    if (row == rows()) {
        Registers scroll_regs{};
        scroll_regs.set_al(1);
        // Read before the scroll, so the new bottom row takes on the attribute found in the old
        // one at the new column.
        scroll_regs.set_bh(m.byte(page_cell(page, rows() - 1, column).plus(1)));
        scroll_regs.set_dh(uint8_t(rows() - 1));
        scroll_regs.set_dl(uint8_t(columns() - 1));
        scroll(scroll_regs, true);
        row = rows() - 1;
    }
    put_cursor(page, row, column);
}

void Video::get_mode(Registers& regs) {
    Memory& m = machine_.parts().memory;
    regs.set_al(m.byte(bda_at(bda::kVideoMode)));
    regs.set_ah(uint8_t(columns()));
    regs.set_bh(m.byte(bda_at(bda::kActivePage)));
}

// On MDA and CGA the registers come back unchanged; a program recognises an EGA or VGA by the
// change in BL.
void Video::alternate_select(Registers& regs) {
    if (regs.bl() != video_fn::kEgaInformation || !has_ega_bios()) return;
    bool mono = machine_.parts().memory.byte(bda_at(bda::kVideoMode)) == kMonochromeMode;
    regs.set_bh(mono ? 1 : 0);
    regs.set_bl(3);                  // 256 KiB of display memory
    regs.set_ch(0);                  // feature bits
    regs.set_cl(mono ? 0x0B : 0x09); // switch settings
}

} // namespace platform::sim
