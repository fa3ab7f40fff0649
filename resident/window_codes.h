// The window's colours, cursor shapes, drawing characters and geometry, defined once.
#pragma once

#include "dictionary/length_string.h"

#include <stdint.h>

namespace resident {

// The four attribute roles of the window.
struct Attributes {
    uint8_t highlight;    // current headword and line, file-name input, F6 prompt
    uint8_t normal;       // frames, titles, help lines, list text, every blank fill
    uint8_t search_field; // the eight cells of the search field
    uint8_t error_text;   // the error line
};

// Chosen by the video mode: mode 7 gets the monochrome set, modes 2 and 3 the colour set.
constexpr Attributes kColourAttributes{0x1E, 0x30, 0x7C, 0xBC};
constexpr Attributes kMonochromeAttributes{0x70, 0x07, 0x70, 0x0F};
// Added to the search field's attribute while the picked word is being looked up.
constexpr uint8_t kBlinkBit = 0x80;

// Cursor shapes as start line (high byte) and end line (low byte); bit 5 of the start hides it.
constexpr uint16_t kHiddenCursor = 0x2000;
constexpr uint16_t kVisibleCursor = 0x0007;

// Frame characters of CP866.
constexpr uint8_t kFrameTopLeft = 0xD5;
constexpr uint8_t kFrameTopRight = 0xB8;
constexpr uint8_t kFrameBottomLeft = 0xD4;
constexpr uint8_t kFrameBottomRight = 0xBE;
constexpr uint8_t kFrameHorizontal = 0xCD;
constexpr uint8_t kFrameVertical = 0xB3;

// Control bytes that the PC font draws as pointers: more text to the left / to the right.
constexpr uint8_t kMoreLeft = 0x11;
constexpr uint8_t kMoreRight = 0x10;
// Arrows used by the scrolling hint of the translation panel.
constexpr uint8_t kArrowLeft = 0x1B;
constexpr uint8_t kArrowRight = 0x1A;

constexpr uint8_t kBlank = 0x20;

// The window covers rows 0 to 14 of an 80-column screen.
constexpr uint8_t kColumns = 80;
constexpr uint8_t kLastColumn = 79;
constexpr uint8_t kWindowRows = 15;
constexpr uint8_t kTopLineRow = 0;
constexpr uint8_t kFrameTopRow = 1;
constexpr uint8_t kFirstListRow = 2;
constexpr uint8_t kLastListRow = 12;
constexpr uint8_t kFrameBottomRow = 13;
constexpr uint8_t kBottomLineRow = 14;
constexpr uint8_t kListRows = 11;
constexpr uint8_t kSearchFieldColumn = 29;
constexpr uint8_t kSearchFieldWidth = 8;

// One row of the window's text, or a message that fills the bottom line.
using LineBuffer = dictionary::LengthString<kColumns>;

// The two panels side by side, for a headword panel w columns wide: the headword lines at columns
// 1 to w inside a frame from column 0 to w + 1; the translation panel's frame from w + 2 to the
// last column, and its lines from w + 3 to the column before the frame, which hold a mark at each
// end and the characters between.
constexpr uint8_t headword_frame_right(uint8_t w) {
    return uint8_t(w + 1);
}
constexpr uint8_t translation_frame_left(uint8_t w) {
    return uint8_t(w + 2);
}
constexpr uint8_t translation_column(uint8_t w) {
    return uint8_t(w + 3);
}
constexpr uint8_t kTranslationLastColumn = kLastColumn - 1;
constexpr uint8_t translation_line_width(uint8_t w) {
    return uint8_t(kTranslationLastColumn - translation_column(w) + 1);
}
constexpr uint8_t translation_characters_shown(uint8_t w) {
    return uint8_t(translation_line_width(w) - 2);
}

} // namespace resident
