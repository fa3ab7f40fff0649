/*
 * Converts screen cells between three forms: the emulator's cell, the PC's character and attribute
 * bytes, and the frame cell. The way to a PC cell loses detail, since colours shrink to the PC's
 * sixteen and a character to one byte. The way to a frame cell keeps palette numbers, RGB values
 * and text marks. PC and ANSI palettes number their colours in different orders, so indexes pass
 * through swap_colour_order in both directions.
 */
#include "apps/terminal/cell_convert.h"

#include "apps/terminal/pc_colors.h"
#include "apps/terminal/screen_charset.h"

namespace terminal {

namespace {

constexpr uint8_t kWideLeftHalf = '?';
constexpr uint8_t kWideRightHalf = ' ';

// The default flag is tested first, so that a default colour becomes the PC's own default and not
// the nearest match to its RGB value. The colour is taken by value because to_rgb rewrites it in
// place.
uint8_t pc_colour_of(VTermColor colour, const ChildScreen& screen, uint8_t default_colour,
                     bool is_default) {
    if (is_default) return default_colour;
    if (VTERM_COLOR_IS_INDEXED(&colour) && colour.indexed.idx < 16) {
        uint8_t i = colour.indexed.idx;
        // Only the low three bits are reordered; index 9 is split into 1, which is swapped, and 8,
        // the brightness, which is put back.
        return uint8_t(swap_colour_order(i & 7) | (i & 8));
    }
    screen.to_rgb(colour);
    return nearest_pc_colour(colour.rgb.red, colour.rgb.green, colour.rgb.blue);
}

uint32_t frame_colour_of(const VTermColor& colour, bool is_default) {
    if (is_default) return colour::kDefault;
    if (VTERM_COLOR_IS_INDEXED(&colour)) return colour::indexed(colour.indexed.idx);
    return colour::rgb(colour.rgb.red, colour.rgb.green, colour.rgb.blue);
}

uint32_t ansi_index_of_pc(uint8_t pc_colour) {
    return swap_colour_order(pc_colour & 7) | (pc_colour & pc_attr::kBright);
}

} // namespace

bool is_wide_continuation(const VTermScreenCell& cell) {
    return cell.chars[0] == kWideContinuation;
}

PcCell pc_continuation_of(PcCell left_half) {
    // Shares the left half's attribute, so both halves of a wide character have the same colours.
    return {kWideRightHalf, left_half.attribute};
}

PcCell pc_cell_of(const VTermScreenCell& cell, const ChildScreen& screen) {
    PcCell out;
    if (cell.width == 2)
        out.character = kWideLeftHalf;
    else
        out.character = screen_byte_of(cell.chars[0]);
    uint8_t fg = pc_colour_of(cell.fg, screen, pc_attr::kDefaultForeground,
                              VTERM_COLOR_IS_DEFAULT_FG(&cell.fg));
    uint8_t bg = pc_colour_of(cell.bg, screen, pc_attr::kDefaultBackground,
                              VTERM_COLOR_IS_DEFAULT_BG(&cell.bg));
    out.attribute = pc_attribute(fg, bg, cell.attrs.bold, cell.attrs.blink, cell.attrs.reverse);
    return out;
}

FrameCell frame_cell_of(const VTermScreenCell& cell) {
    FrameCell out;
    if (is_wide_continuation(cell)) {
        out.chars = {kWideContinuation, 0, 0, 0, 0, 0};
        out.width = 0;
        return out; // the emulator gives no style for it: it is drawn with its left half
    }
    out.chars = {};
    // Stops at the first zero or when the frame cell is full.
    for (int i = 0; i < FrameCell::kMaxChars && cell.chars[i] != 0; ++i)
        out.chars[i] = cell.chars[i];
    if (out.chars[0] == 0) out.chars[0] = ' ';
    out.width = cell.width == 2 ? 2 : 1;
    // Set before the return for erased cells, which still need it.
    out.style.background = frame_colour_of(cell.bg, VTERM_COLOR_IS_DEFAULT_BG(&cell.bg));
    // An erased cell keeps only the background colour it was erased with, as in xterm.
    if (cell.chars[0] == 0) return out;
    out.style.foreground = frame_colour_of(cell.fg, VTERM_COLOR_IS_DEFAULT_FG(&cell.fg));
    constexpr uint16_t kUnderlines[] = {0, mark::kUnderline, mark::kDoubleUnderline,
                                        mark::kCurlyUnderline};
    // The mask keeps the index within the four entries, of which 0 means no underline.
    uint16_t marks = kUnderlines[cell.attrs.underline & 3];
    if (cell.attrs.bold) marks |= mark::kBold;
    // Faint and conceal travel as bits of the font number, tested separately so that both can be
    // set.
    if (cell.attrs.font & SgrRewriter::kFaintFont) marks |= mark::kFaint;
    if (cell.attrs.font & SgrRewriter::kConcealFont) marks |= mark::kConceal;
    if (cell.attrs.italic) marks |= mark::kItalic;
    if (cell.attrs.blink) marks |= mark::kBlink;
    if (cell.attrs.reverse) marks |= mark::kReverse;
    if (cell.attrs.strike) marks |= mark::kStrike;
    out.style.marks = marks;
    return out;
}

FrameCell frame_cell_of(PcCell cell) {
    FrameCell out;
    out.chars[0] = screen_char_of(cell.character);
    // Brightness stays in the colour index, giving 8 to 15, and is not turned into a bold mark.
    out.style.foreground = colour::indexed(uint8_t(ansi_index_of_pc(cell.attribute & 0x0F)));
    out.style.background = colour::indexed(uint8_t(ansi_index_of_pc(
        (cell.attribute & pc_attr::kBackgroundMask) >> pc_attr::kBackgroundShift)));
    if (cell.attribute & pc_attr::kBlink) out.style.marks = mark::kBlink;
    return out;
}

} // namespace terminal
