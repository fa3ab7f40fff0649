// The word under the foreground program's cursor, taken when a pop-up opens.
#pragma once

#include "dictionary/format.h"
#include "resident/screen.h"

namespace resident {

using PickedWord = dictionary::Headword;

// Latin letters and the Russian letters of CP866 without Ё and ё; no digits or hyphens.
constexpr bool is_word_character(uint8_t c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= 0x80 && c <= 0xAF) ||
           (c >= 0xE0 && c <= 0xEF);
}

// The run of word characters under the cursor, or the one ending just left of it, cut to 40;
// empty when there is none or the cursor is hidden. True when the word ends just left of the
// cursor, as a word does that the user has just typed.
bool pick_word(Screen& screen, PickedWord& word);

} // namespace resident
