// The frames, the two help lines and the error line of the window.
#include "resident/screen.h"

#include "resident/texts.h"
#include "resident/tone.h"

namespace resident {

// With left < right and top < bottom no cell is written twice, because both loops run strictly
// between the corners. For left 0 and right 8 the horizontal bars fill columns 1 to 7; when right
// is left + 1 the first loop draws nothing.
void Screen::draw_frame_lines(uint8_t left, uint8_t top, uint8_t right, uint8_t bottom,
                              uint8_t attribute) {
    put_cell(top, left, kFrameTopLeft, attribute);
    put_cell(bottom, left, kFrameBottomLeft, attribute);
    for (uint8_t column = uint8_t(left + 1); column < right; ++column) {
        put_cell(top, column, kFrameHorizontal, attribute);
        put_cell(bottom, column, kFrameHorizontal, attribute);
    }
    put_cell(top, right, kFrameTopRight, attribute);
    put_cell(bottom, right, kFrameBottomRight, attribute);
    for (uint8_t row = uint8_t(top + 1); row < bottom; ++row) {
        put_cell(row, left, kFrameVertical, attribute);
        put_cell(row, right, kFrameVertical, attribute);
    }
}

void Screen::show_top_line() {
    write_at(text::kTopHelp, kTopLineRow, 0, attributes_.normal);
}

void Screen::show_bottom_line(bool dictionary_loaded) {
    if (dictionary_loaded) {
        write_at(text::kBottomHelp, kBottomLineRow, 0, attributes_.normal);
        // Recolours columns 29 to 36 of the row just written, so it has to follow the text, which
        // is laid down in the normal attribute.
        set_attributes(kSearchFieldWidth, kBottomLineRow, kSearchFieldColumn,
                       attributes_.search_field);
        return;
    }
    hide_cursor(kBottomLineRow, 1);
    blank_region(0, kBottomLineRow, kLastColumn, kBottomLineRow);
}

void Screen::show_error(const uint8_t* message, size_t length, bool dictionary_loaded) {
    // Columns 0 to 12 hold "ESC - Выход  ", so blanking from 13 keeps on view the one key that
    // ends the wait below.
    blank_region(13, kTopLineRow, kLastColumn, kTopLineRow);
    hide_cursor(kBottomLineRow, 1);
    blank_region(0, kBottomLineRow, kLastColumn, kBottomLineRow);
    write_at(message, length, kBottomLineRow, 1, attributes_.error_text);
    speaker_tone(pc_);
    // Keys other than Esc are read and dropped here, so they do not reach the window afterwards.
    while (read_key().character != character::kEscape) {}
    show_top_line();
    show_bottom_line(dictionary_loaded);
}

} // namespace resident
