/*
 * Gives the pop-up its access to the display and keyboard, partly by direct writes to video memory
 * and partly through the BIOS. A successful setup() must come first, since it finds the video
 * address, the attributes and the need for retrace waits that the other methods use. The caller
 * then saves the window area before drawing, and teardown() puts back that area and the cursor
 * recorded by setup(). Every direct access to video memory sits between begin_access() and
 * end_access().
 */
#include "resident/screen.h"

#include "platform/bios_data_area.h"
#include "platform/bios_functions.h"
#include "platform/interrupt_numbers.h"
#include "platform/memory_map.h"
#include "platform/ports.h"

namespace resident {

using platform::FarAddress;
using platform::Registers;

namespace {

constexpr uint8_t kMonochromeMode = 7;
// CX as preset for the EGA information request; an EGA or VGA changes it.
constexpr uint16_t kNoEgaAnswer = 0xFFFF;
// Rows count from 0, so this is a 25-row screen. It also serves a monochrome adapter without an
// EGA.
constexpr uint8_t kCgaLastRow = 24;

FarAddress bios_data(uint16_t offset) {
    return {offset, platform::bda::kSegment};
}

bool is_text_mode(uint8_t mode) {
    return mode == 2 || mode == 3 || mode == kMonochromeMode;
}

} // namespace

bool Screen::setup() {
    uint8_t mode = pc_.read_byte(bios_data(platform::bda::kVideoMode));
    if (!is_text_mode(mode) || pc_.read_word(bios_data(platform::bda::kColumns)) != kColumns)
        return false;
    Registers regs{};
    regs.set_ah(platform::video_fn::kAlternateSelect);
    regs.set_bl(platform::video_fn::kEgaInformation);
    regs.cx = kNoEgaAnswer;
    pc_.interrupt(platform::vec::kVideo, regs);
    bool ega = regs.cx != kNoEgaAnswer;
    // The BIOS keeps this row count only with an EGA or VGA, so it is read only after one has
    // answered.
    last_row_ = ega ? pc_.read_byte(bios_data(platform::bda::kRowsMinusOne)) : kCgaLastRow;
    snow_check_ = !ega && mode != kMonochromeMode;
    // Starting from the active page's offset makes all direct drawing land on the page being
    // displayed.
    base_ = {pc_.read_word(bios_data(platform::bda::kPageStart)),
             mode == kMonochromeMode ? platform::segment::kMonochromeText
                                     : platform::segment::kColourText};
    attributes_ = mode == kMonochromeMode ? kMonochromeAttributes : kColourAttributes;
    saved_cursor_position_ =
        pc_.read_word(bios_data(uint16_t(platform::bda::kCursorPositions + 2 * active_page())));
    saved_cursor_shape_ = pc_.read_word(bios_data(platform::bda::kCursorShape));
    return true;
}

void Screen::teardown() {
    // The saved word holds the row above the column: 0A05h is row 10, column 5.
    set_cursor(uint8_t(saved_cursor_position_ >> 8), uint8_t(saved_cursor_position_),
               saved_cursor_shape_);
    restore_window_area();
}

uint8_t Screen::active_page() {
    return pc_.read_byte(bios_data(platform::bda::kActivePage));
}

FarAddress Screen::cell(uint8_t row, uint8_t column) const {
    // Each cell takes two bytes, character then attribute: row 2, column 5 lies at 2 * 160 + 10 =
    // 330.
    return base_.plus(uint16_t(row * kColumns * 2 + column * 2));
}

// On a CGA, touching video memory outside the retrace shows as snow: wait for the next one.
void Screen::begin_access() {
    if (!snow_check_) return;
    // Lets a retrace already under way run out, so that the access starts at the beginning of a
    // new one and not near its end. Interrupts go off before the second wait, since a handler
    // running between seeing the retrace and the access would use it up. end_access() must follow,
    // or they stay off.
    while (pc_.in(platform::port::kCgaStatus)&platform::port_value::kHorizontalRetrace) {}
    pc_.disable_interrupts();
    while (!(pc_.in(platform::port::kCgaStatus)&platform::port_value::kHorizontalRetrace)) {}
}

void Screen::end_access() {
    if (snow_check_) pc_.enable_interrupts();
}

void Screen::put_cell(uint8_t row, uint8_t column, uint8_t character, uint8_t attribute) {
    begin_access();
    // The low byte lands first in memory, so the character goes there: 41h with attribute 1Eh is
    // written as 1E41h.
    pc_.write_word(cell(row, column), uint16_t(character | (attribute << 8)));
    end_access();
}

void Screen::save_window_area() {
    for (uint16_t i = 0; i < sizeof save_area_; i += 2) {
        // One wait per word keeps each transfer within a retrace and lets interrupts in between
        // words.
        begin_access();
        uint16_t word = pc_.read_word(base_.plus(i));
        end_access();
        save_area_[i] = uint8_t(word);
        save_area_[i + 1] = uint8_t(word >> 8);
    }
}

void Screen::restore_window_area() {
    for (uint16_t i = 0; i < sizeof save_area_; i += 2) {
        begin_access();
        pc_.write_word(base_.plus(i), uint16_t(save_area_[i] | (save_area_[i + 1] << 8)));
        end_access();
    }
}

void Screen::write_at(const uint8_t* chars, size_t count, uint8_t row, uint8_t column,
                      uint8_t attribute) {
    // Text past the last column is dropped; its cells would otherwise continue on the next row.
    for (size_t i = 0; i < count && column + i < kColumns; ++i)
        put_cell(row, uint8_t(column + i), chars[i], attribute);
}

void Screen::set_attributes(uint8_t count, uint8_t row, uint8_t column, uint8_t attribute) {
    for (uint8_t i = 0; i < count && column + i < kColumns; ++i) {
        begin_access();
        // Writes only the attribute byte, the second of the cell, so the character stays.
        pc_.write_byte(cell(row, uint8_t(column + i)).plus(1), attribute);
        end_access();
    }
}

uint8_t Screen::character_at(uint8_t row, uint8_t column) {
    begin_access();
    uint8_t character = pc_.read_byte(cell(row, column));
    end_access();
    return character;
}

void Screen::scroll(uint8_t function, uint8_t left, uint8_t top, uint8_t right, uint8_t bottom,
                    uint8_t lines) {
    Registers regs{};
    regs.set_ah(function);
    regs.set_al(lines);
    regs.set_bh(attributes_.normal);
    regs.set_ch(top);
    regs.set_cl(left);
    regs.set_dh(bottom);
    regs.set_dl(right);
    pc_.interrupt(platform::vec::kVideo, regs);
}

void Screen::blank_region(uint8_t left, uint8_t top, uint8_t right, uint8_t bottom) {
    // A count of 0 lines makes the BIOS blank the whole region instead of moving it.
    scroll(platform::video_fn::kScrollUp, left, top, right, bottom, 0);
}

void Screen::scroll_region_up(uint8_t left, uint8_t top, uint8_t right, uint8_t bottom,
                              uint8_t lines) {
    scroll(platform::video_fn::kScrollUp, left, top, right, bottom, lines);
}

void Screen::scroll_region_down(uint8_t left, uint8_t top, uint8_t right, uint8_t bottom,
                                uint8_t lines) {
    scroll(platform::video_fn::kScrollDown, left, top, right, bottom, lines);
}

void Screen::set_cursor(uint8_t row, uint8_t column, uint16_t shape) {
    Registers regs{};
    regs.set_ah(platform::video_fn::kSetCursorPosition);
    regs.set_bh(active_page());
    regs.set_dh(row);
    regs.set_dl(column);
    pc_.interrupt(platform::vec::kVideo, regs);
    regs = Registers{};
    regs.set_ah(platform::video_fn::kSetCursorShape);
    regs.cx = shape;
    pc_.interrupt(platform::vec::kVideo, regs);
}

Key Screen::read_key() {
    Registers regs{};
    regs.set_ah(platform::keyboard_fn::kRead);
    pc_.interrupt(platform::vec::kKeyboardService, regs);
    // The BIOS returns the character in AL and the scan code in AH; Key takes them in that order.
    return {regs.al(), regs.ah()};
}

uint16_t Screen::cursor_position() {
    return pc_.read_word(bios_data(uint16_t(platform::bda::kCursorPositions + 2 * active_page())));
}

bool Screen::cursor_hidden() {
    uint16_t shape = pc_.read_word(bios_data(platform::bda::kCursorShape));
    // A start line below the end line shows no cursor: 2000h is hidden (20h > 0), 0607h is
    // visible.
    return (shape >> 8) > (shape & 0xFF);
}

} // namespace resident
