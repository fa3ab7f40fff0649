/*
 * Finds the word at the foreground cursor by walking left and right over word characters in its
 * row.
 */
#include "resident/picked_word.h"

namespace resident {

bool pick_word(Screen& screen, PickedWord& word) {
    word.set_length(0);
    if (screen.cursor_hidden()) return false;
    uint16_t position = screen.cursor_position();
    uint8_t row = uint8_t(position >> 8);
    uint8_t cursor = uint8_t(position);
    if (cursor > kLastColumn) return false;
    uint8_t start = cursor;
    while (start > 0 && is_word_character(screen.character_at(row, uint8_t(start - 1))))
        --start;
    uint8_t end = cursor;
    while (end < kColumns && is_word_character(screen.character_at(row, end)))
        ++end;
    for (uint8_t column = start; column < end && word.push_back(screen.character_at(row, column));
         ++column) {}
    // With "cat" in columns 5 to 7, a cursor in column 8 gives true and one in column 6 false.
    return !word.empty() && end == cursor;
}

} // namespace resident
