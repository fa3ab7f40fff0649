/*
 * Finds the nearest of sixteen palette colours by squared distance and packs colours and marks
 * into one attribute byte.
 */
#include "apps/terminal/pc_colors.h"

namespace terminal {

namespace {

struct Rgb {
    int r, g, b;
};

// The sixteen colours as xterm shows them, in ANSI order: the colours a terminal program picks its
// RGB colours against.
constexpr Rgb kAnsiPalette[16] = {
    {0x00, 0x00, 0x00}, {0xCD, 0x00, 0x00}, {0x00, 0xCD, 0x00}, {0xCD, 0xCD, 0x00},
    {0x00, 0x00, 0xEE}, {0xCD, 0x00, 0xCD}, {0x00, 0xCD, 0xCD}, {0xE5, 0xE5, 0xE5},
    {0x7F, 0x7F, 0x7F}, {0xFF, 0x00, 0x00}, {0x00, 0xFF, 0x00}, {0xFF, 0xFF, 0x00},
    {0x5C, 0x5C, 0xFF}, {0xFF, 0x00, 0xFF}, {0x00, 0xFF, 0xFF}, {0xFF, 0xFF, 0xFF},
};

} // namespace

uint8_t nearest_pc_colour(uint8_t red, uint8_t green, uint8_t blue) {
    int best = 0;
    long best_distance = -1;
    for (int i = 0; i < 16; ++i) {
        long dr = red - kAnsiPalette[i].r, dg = green - kAnsiPalette[i].g,
             db = blue - kAnsiPalette[i].b;
        long d = dr * dr + dg * dg + db * db;
        // Strictly less, so that of two equally near colours the lower number stays.
        if (best_distance < 0 || d < best_distance) {
            best = i;
            best_distance = d;
        }
    }
    // FF0000h is nearest to entry 9: its low bits 1 become 4 in the PC's order, and with the
    // bright bit the result is 12.
    return uint8_t(swap_colour_order(uint8_t(best & 7)) | (best & pc_attr::kBright));
}

uint8_t pc_attribute(uint8_t foreground, uint8_t background, bool bold, bool blink, bool reverse) {
    // Bold comes before the swap, so with reverse it brightens the colour that becomes the
    // background, where the mask drops it: 7 on 0 gives 70h.
    if (bold) foreground |= pc_attr::kBright;
    if (reverse) {
        uint8_t f = foreground;
        foreground = background;
        background = f;
    }
    uint8_t attribute =
        uint8_t((foreground & pc_attr::kForegroundMask) |
                ((background << pc_attr::kBackgroundShift) & pc_attr::kBackgroundMask));
    if (blink) attribute |= pc_attr::kBlink;
    return attribute;
}

} // namespace terminal
