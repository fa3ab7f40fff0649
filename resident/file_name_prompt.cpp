/*
 * Runs a one-line editor on the bottom row that changes a dictionary name in place. The label is
 * drawn once; each pass then redraws the name, places the cursor, reads one key and acts on it,
 * until ESC or Enter on a non-empty name ends the loop. The edit position k counts from 1 and
 * stays between 1 and length + 1, which the erase and insert helpers rely on.
 */
#include "resident/file_name_prompt.h"

#include "platform/scan_codes.h"
#include "resident/texts.h"
#include "resident/tone.h"

namespace resident {

namespace {

constexpr uint8_t kInputColumn = 19;
constexpr uint8_t kNameMax = 58; // what fits on the line after the prompt

void show_prompt(Screen& screen) {
    uint8_t normal = screen.attributes().normal;
    static constexpr uint8_t kColon = ':';
    screen.write_at(&kBlank, 1, kBottomLineRow, 0, normal);
    screen.write_at(text::kTopHelp.data() + text::kLoadWordsStart, text::kLoadWordsLength,
                    kBottomLineRow, 1, normal);
    screen.write_at(&kColon, 1, kBottomLineRow, kInputColumn - 1, normal);
    screen.blank_region(13, kTopLineRow, kLastColumn, kTopLineRow);
}

// `at` must be below the length: on an empty name length() - 1 would wrap. Callers check k first.
void erase_at(DictionaryName& name, size_t at) {
    for (size_t i = at; i + 1 < name.length(); ++i)
        name[i] = name[i + 1];
    name.set_length(name.length() - 1);
}

// The push only makes room; the loop then moves the tail right and the last line sets the
// character. `at` may equal the old length, which appends.
void insert_at(DictionaryName& name, size_t at, uint8_t c) {
    name.push_back(c);
    for (size_t i = name.length() - 1; i > at; --i)
        name[i] = name[i - 1];
    name[at] = c;
}

// k counts from 1, as the position of the character the cursor stands on.
void edit_extended(DictionaryName& name, uint8_t scan, size_t& k) {
    size_t length = name.length();
    switch (scan) {
    case platform::scan::kHome:
        k = 1;
        break;
    case platform::scan::kEnd:
        k = length + 1;
        break;
    case platform::scan::kLeft:
        if (k > 1) --k;
        break;
    case platform::scan::kRight:
        if (k <= length) ++k;
        break;
    case platform::scan::kDelete:
        if (k <= length) erase_at(name, k - 1);
        break;
    default:
        break;
    }
}

} // namespace

bool file_name_prompt(Screen& screen, DictionaryName& name) {
    show_prompt(screen);
    size_t k = name.length() + 1;
    bool first_key = true;
    for (;; first_key = false) {
        screen.blank_region(kInputColumn, kBottomLineRow, kLastColumn, kBottomLineRow);
        screen.write_at(name, kBottomLineRow, kInputColumn, screen.attributes().highlight);
        // A long name from the command line runs past the screen's edge; so would its cursor.
        size_t column = kInputColumn + k - 1;
        screen.set_cursor(kBottomLineRow, uint8_t(column < kLastColumn ? column : kLastColumn),
                          kVisibleCursor);
        Key key = screen.read_key();
        uint8_t c = key.character;
        if (key.extended()) {
            edit_extended(name, key.scan, k);
        } else if (c == character::kBackspace) {
            // With k = 3 this sets k to 2 and erases index 1, the character left of the cursor.
            if (k > 1) erase_at(name, --k - 1);
        } else if (c == character::kEscape) {
            screen.hide_cursor(kBottomLineRow, 0);
            return false;
        } else if (c == character::kEnter) {
            if (!name.empty()) {
                screen.hide_cursor(kBottomLineRow, 0);
                return true;
            }
        } else if (c >= character::kFirstPrintable && c <= character::kLastPrintable) {
            if (first_key) {
                name.set_length(0);
                k = 1;
            }
            // At k = 3 the character goes to index 2 and k becomes 4. A name at the limit ignores
            // the key without a tone.
            if (name.length() < kNameMax) insert_at(name, k++ - 1, c);
        } else {
            speaker_tone(screen.pc());
        }
    }
}

} // namespace resident
