// The three modes entered from the list: the translation panel (TAB), headword scrolling
// (Right) and the screen pointer (Enter).
#include "resident/dialogue.h"

#include "platform/scan_codes.h"
#include "resident/texts.h"

namespace resident {

namespace scan = platform::scan;

namespace {

constexpr uint8_t kHintColumn = 20;

// Where the translation panel shows a text of `length` from after key `scan`, shown from p with
// `shown` characters at a time: Left and Right by a character, Ctrl-Left and Ctrl-Right to the
// start of the previous and next word, Ctrl-Home and Ctrl-End back and on by a panel width, Home
// and End to either end; never past the place at which the end is in view.
uint16_t panel_position(const uint8_t* text, uint16_t length, uint16_t shown, uint16_t p,
                        uint8_t scan_code) {
    // The last position with the end in view: 100 characters shown 60 at a time give 41, showing
    // 41 to 100. A text that fits gives 1, so no key moves it.
    uint16_t last = length > shown ? uint16_t(length - shown + 1) : 1;
    switch (scan_code) {
    case scan::kLeft:
        return p > 1 ? uint16_t(p - 1) : p;
    case scan::kRight:
        return p < last ? uint16_t(p + 1) : p;
    case scan::kHome:
        return 1;
    case scan::kEnd:
        return length >= shown ? last : p;
    case ctrl_scan::kHome:
        return p > shown ? uint16_t(p - shown) : 1;
    case ctrl_scan::kEnd:
        // Held at `last`: from 30 with 60 shown, 90 would pass 41, so the result is 41.
        return p + shown < last ? uint16_t(p + shown) : last;
    // Text character p is text[p - 1].
    case ctrl_scan::kLeft:
        // First back over blanks, then to the start of the word before them: in "one two", 6 goes
        // to 5, and 5 goes to 1.
        while (p > 1 && text[p - 2] == kBlank)
            --p;
        while (p > 1 && text[p - 2] != kBlank)
            --p;
        return p;
    case ctrl_scan::kRight:
        // Leaves the word, then the blanks after it: in "one two", 1 passes 4 and stops at 5.
        // Reaching `last` ends either loop, even inside a word.
        while (p < last && text[p - 1] != kBlank)
            ++p;
        while (p < last && text[p - 1] == kBlank)
            ++p;
        return p;
    default:
        return p;
    }
}

} // namespace

// " Просмотр  " and four cells telling which way the translation scrolls.
void Dialogue::show_browse_hint(uint16_t p) {
    Screen& screen = parts_.screen;
    uint16_t length = parts_.dictionary.translation_length();
    uint16_t shown = translation_characters_shown(parts_.dictionary.column_width());
    // p + shown is the first position past the view, so an equal length still leaves one character
    // hidden: with 100 and 60, position 40 shows the right arrow and 41 does not. The sum is
    // widened to 32 bits against overflow, and the blanks wipe arrows shown before.
    const uint8_t hint[] = {p > 1 ? kArrowLeft : kBlank, kBlank,
                            uint32_t(p) + shown <= length ? kArrowRight : kBlank, kBlank};
    uint8_t normal = screen.attributes().normal;
    screen.write_at(text::kBrowseHint, kBottomLineRow, kHintColumn, normal);
    screen.write_at(hint, sizeof hint, kBottomLineRow,
                    uint8_t(kHintColumn + text::kBrowseHint.length()), normal);
}

// Moves the highlight from the headword to its translation and scrolls there. Gives true when the
// pop-up is to close (Ctrl-Enter, Esc, a read error) and false when TAB returns to the list.
bool Dialogue::translation_panel() {
    Screen& screen = parts_.screen;
    LoadedDictionary& dictionary = parts_.dictionary;
    const Attributes& attributes = screen.attributes();
    uint8_t w = dictionary.column_width();
    uint8_t row = parts_.browser.current_row();
    uint16_t shown = translation_characters_shown(w);
    uint8_t column = translation_column(w);
    screen.blank_region(13, kTopLineRow, kLastColumn, kTopLineRow);
    screen.blank_region(kHintColumn, kBottomLineRow, kLastColumn, kBottomLineRow);
    screen.set_attributes(w, row, 1, attributes.normal);
    screen.set_attributes(translation_line_width(w), row, column, attributes.highlight);
    uint16_t p = 1;
    if (!parts_.browser.fetch_current()) return true;
    uint16_t length = dictionary.translation_length();
    if (length > shown) {
        static constexpr uint8_t kMoreRightOnly = kArrowRight;
        screen.write_at(text::kBrowseHint, kBottomLineRow, kHintColumn, attributes.normal);
        screen.write_at(&kMoreRightOnly, 1, kBottomLineRow,
                        uint8_t(kHintColumn + text::kBrowseHint.length()), attributes.normal);
    }
    for (;;) {
        Key key = screen.read_key();
        // Types the whole translation, whatever part of it is in view.
        if (key.character == character::kCtrlEnter) parts_.typing.type_text(length);
        if (key.character == character::kCtrlEnter || key.character == character::kEscape) {
            screen.show_bottom_line(dictionary.loaded());
            screen.show_top_line();
            return true;
        }
        if (key.extended()) {
            p = panel_position(dictionary.text_buffer(), length, shown, p, key.scan);
            dictionary.build_translation_line(p, screen.line());
            if (length > shown) show_browse_hint(p);
        }
        // Keys that move nothing come here as well; the line buffer still holds the last line
        // built.
        screen.write_at(screen.line(), row, column, attributes.highlight);
        if (key.character == character::kTab) break;
    }
    // On TAB the line goes back to its start and the highlight to the headword, as the list shows
    // them.
    dictionary.build_translation_line(1, screen.line());
    screen.write_at(screen.line(), row, column, attributes.normal);
    screen.set_attributes(w, row, 1, attributes.highlight);
    screen.show_bottom_line(dictionary.loaded());
    screen.show_top_line();
    return false;
}

// Returns at once when the headword fits its column. Any key but Left and Right ends the mode and
// is passed on through last_key_ to the main loop.
void Dialogue::scroll_headword() {
    Screen& screen = parts_.screen;
    LoadedDictionary& dictionary = parts_.dictionary;
    uint8_t w = dictionary.column_width();
    uint8_t row = parts_.browser.current_row();
    uint8_t highlight = screen.attributes().highlight;
    if (!parts_.browser.fetch_current()) return;
    size_t length = dictionary.headword().length();
    if (length + 2 <= w) return;
    // Starts at 2 because the Right that entered the mode counts as the first step.
    for (uint16_t p = 2;;) {
        dictionary.build_headword_line(p);
        screen.write_at(dictionary.headword_line(), row, 1, highlight);
        last_key_ = screen.read_key();
        if (last_key_.is_extended(scan::kLeft)) {
            if (p > 1) --p;
        } else if (last_key_.is_extended(scan::kRight)) {
            // Stops once the end is in view: with w 20 and 30 characters, p rises to 13, where 13
            // + 17 reaches 30.
            if (size_t(p) + w - 3 < length) ++p;
        } else {
            read_new_key_ = false;
            break;
        }
    }
    dictionary.build_headword_line(1);
    screen.write_at(dictionary.headword_line(), row, 1, highlight);
}

// Stops at the screen's edges without wrapping; the bottom row is asked of the screen on each
// call.
void Dialogue::move_pointer(uint8_t scan_code) {
    uint8_t last_row = parts_.screen.last_row();
    switch (scan_code) {
    case scan::kHome:
        pointer_column_ = 0;
        break;
    case scan::kEnd:
        pointer_column_ = kLastColumn;
        break;
    case scan::kLeft:
        if (pointer_column_ > 0) --pointer_column_;
        break;
    case scan::kRight:
        if (pointer_column_ < kLastColumn) ++pointer_column_;
        break;
    case scan::kUp:
        if (pointer_row_ > 0) --pointer_row_;
        break;
    case scan::kDown:
        if (pointer_row_ < last_row) ++pointer_row_;
        break;
    case scan::kPageUp:
        pointer_row_ = 0;
        break;
    case scan::kPageDown:
        pointer_row_ = last_row;
        break;
    default:
        break;
    }
}

// Enter leaves with popup_done clear, so the next pass picks the word at the pointer.
void Dialogue::screen_pointer() {
    Screen& screen = parts_.screen;
    // Both flags are set for Enter, which then just returns; Esc turns popup_done_ back to true
    // and so ends the whole pop-up.
    close_popup_ = true;
    popup_done_ = false;
    // Uncovers the program's text for pointing at; the next pass saves the area and draws the
    // window again.
    screen.restore_window_area();
    // The position is kept between pop-ups, and the screen may have fewer rows by now: row 40
    // becomes 24 where 24 is the last.
    if (pointer_row_ > screen.last_row()) pointer_row_ = screen.last_row();
    for (;;) {
        screen.set_cursor(pointer_row_, pointer_column_, kVisibleCursor);
        Key key = screen.read_key();
        if (key.character == character::kEscape) {
            popup_done_ = true;
            return;
        }
        if (key.character == character::kEnter) return;
        if (key.extended()) move_pointer(key.scan);
    }
}

} // namespace resident
