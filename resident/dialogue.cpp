/*
 * Runs a resident dictionary's pop-up from hotkey to close. popup_entry brackets the work with
 * screen setup and teardown, and run_passes repeats popup_dialogue until a pass ends for good.
 * Each pass picks a word, saves the area under the window, draws the window and then feeds keys to
 * handle_key. Handlers steer that loop through shared flags: close_popup_ ends the pass,
 * popup_done_ the whole pop-up, and a cleared read_new_key_ makes the loop handle last_key_ again.
 * The screen's line buffer is shared too, holding the covered row 13 while the F6 prompt is up.
 */
#include "resident/dialogue.h"

#include "dictionary/text.h"
#include "platform/scan_codes.h"
#include "resident/file_name_prompt.h"
#include "resident/notes.h"
#include "resident/texts.h"

namespace resident {

namespace scan = platform::scan;

namespace {

constexpr uint8_t kErrorLineMax = 79;

} // namespace

void Dialogue::popup_entry(void* context, framework::RegisterBlock*) {
    auto& dialogue = *static_cast<Dialogue*>(context);
    if (!dialogue.parts_.screen.setup()) return;
    dialogue.run_passes();
    dialogue.parts_.screen.teardown();
}

// A pass ends with popup_done clear only after the screen pointer's Enter: the next pass looks
// up the word at the pointer.
void Dialogue::run_passes() {
    pointer_pass_ = false;
    do {
        lookup_pending_ = true;
        popup_done_ = true;
        popup_dialogue();
        pointer_pass_ = true;
    } while (!popup_done_);
}

void Dialogue::popup_dialogue() {
    Screen& screen = parts_.screen;
    // The word is picked before anything is drawn, while the screen still shows the program's
    // text. pick_word stands left of && so that it runs in pointer passes too; there
    // word_at_cursor_ stays empty, and a headword is later typed in full.
    bool at_cursor = pick_word(screen, picked_word_) && !pointer_pass_;
    word_at_cursor_.set_length(0);
    // Copied now because the look-up may replace picked_word_ with a base form, while
    // type_headword needs the letters really typed.
    if (at_cursor) word_at_cursor_ = picked_word_;
    screen.save_window_area();
    screen.hide_cursor(0, 0);
    if (deferred_load_pending_ && !parts_.dictionary.loaded()) load_dictionary(true);
    deferred_load_pending_ = false;
    redraw_window();
    read_new_key_ = true;
    close_popup_ = false;
    while (!close_popup_) {
        if (read_new_key_) last_key_ = screen.read_key();
        // Set again before the key is handled, so that a handler can clear it to have last_key_
        // processed next.
        read_new_key_ = true;
        handle_key();
    }
}

void Dialogue::handle_key() {
    // Any key takes the prompt down first: later handlers may reuse the line buffer, which holds
    // the only copy of the covered row.
    if (row13_overlay_) {
        restore_row13();
        if (last_key_.is_extended(scan::kF6))
            append_note(picked_word_, parts_.screen, parts_.dictionary, parts_.notes_file);
    }
    switch (last_key_.character) {
    case character::kCtrlL:
        load_dictionary(false);
        return;
    case character::kEscape:
        close_popup_ = true;
        return;
    case character::kCtrlD:
        remove_program();
        return;
    default:
        break;
    }
    if (parts_.dictionary.loaded()) handle_dictionary_key();
}

// With no records, only the screen pointer (and F6 above) has anything to work on.
void Dialogue::handle_dictionary_key() {
    bool records = parts_.dictionary.record_count() > 0;
    Browser& browser = parts_.browser;
    uint8_t c = last_key_.character;
    if (c == character::kEnter) {
        screen_pointer();
    } else if (!records) {
        return;
    } else if (c == character::kTab) {
        close_popup_ = translation_panel();
    } else if (c == character::kCtrlEnter) {
        type_headword();
    } else if (c >= character::kSpace) {
        last_key_ = browser.incremental_search(c);
        read_new_key_ = false;
    } else if (last_key_.extended()) {
        switch (last_key_.scan) {
        case scan::kHome:
            browser.go_home();
            break;
        case scan::kUp:
            browser.line_up();
            break;
        case scan::kPageUp:
            browser.page_up();
            break;
        case scan::kRight:
            scroll_headword();
            break;
        case scan::kEnd:
            browser.go_end();
            break;
        case scan::kDown:
            browser.line_down();
            break;
        case scan::kPageDown:
            browser.page_down();
            break;
        default:
            break;
        }
    }
}

void Dialogue::redraw_window() {
    Screen& screen = parts_.screen;
    LoadedDictionary& dictionary = parts_.dictionary;
    uint8_t normal = screen.attributes().normal;
    uint8_t w = dictionary.column_width();
    screen.blank_region(0, kTopLineRow, kLastColumn, kBottomLineRow);
    screen.show_top_line();
    screen.draw_frame(0, kFrameTopRow, headword_frame_right(w), kFrameBottomRow, normal, normal,
                      dictionary.header().title1);
    screen.draw_frame(translation_frame_left(w), kFrameTopRow, kLastColumn, kFrameBottomRow, normal,
                      normal, dictionary.header().title2);
    screen.show_bottom_line(dictionary.loaded());
    row13_overlay_ = false;
    // Leaves lookup_pending_ set, so a word picked with no dictionary loaded is looked up once one
    // is, even by ^L later in the pass.
    if (!dictionary.loaded()) return;
    if (lookup_pending_) {
        lookup_pending_ = false;
        if (dictionary.record_count() > 0) parts_.browser.lookup_picked_word(picked_word_);
    } else {
        // A later redraw keeps the current record but forgets the word, so the F6 prompt does not
        // come back.
        picked_word_.set_length(0);
        parts_.browser.blank_search_field();
        if (dictionary.record_count() > 0)
            parts_.browser.show_page_around(parts_.browser.view().current);
    }
    if (!picked_word_.empty()) show_save_prompt();
}

// The prompt covers part of row 13; the row's characters wait in the line buffer.
void Dialogue::show_save_prompt() {
    Screen& screen = parts_.screen;
    row13_overlay_ = true;
    LineBuffer& saved = screen.line();
    // Only characters are kept; restore_row13 writes them back in the normal attribute, in which
    // redraw_window drew the row.
    saved.set_length(0);
    for (uint8_t column = 0; column < kColumns; ++column)
        saved.push_back(screen.character_at(kFrameBottomRow, column));
    // Centres prompt and word together, counted as the word's length plus 22 cells: a word of 8
    // takes 30, and half the remaining columns go to the left.
    uint8_t x = uint8_t((kColumns - (picked_word_.length() + 22)) / 2);
    uint8_t highlight = screen.attributes().highlight;
    screen.write_at(text::kSaveWordPrompt, kFrameBottomRow, x, highlight);
    screen.write_at(picked_word_, kFrameBottomRow, uint8_t(x + text::kSaveWordPrompt.length()),
                    highlight);
}

void Dialogue::restore_row13() {
    Screen& screen = parts_.screen;
    screen.write_at(screen.line(), kFrameBottomRow, 0, screen.attributes().normal);
    row13_overlay_ = false;
}

void Dialogue::load_dictionary(bool deferred) {
    Screen& screen = parts_.screen;
    LoadedDictionary& dictionary = parts_.dictionary;
    if (deferred) redraw_window();
    screen.blank_region(0, kBottomLineRow, kLastColumn, kBottomLineRow);
    screen.hide_cursor(kBottomLineRow, 0);
    if (!deferred && !file_name_prompt(screen, dictionary.name())) {
        screen.show_top_line();
        screen.show_bottom_line(dictionary.loaded());
        return;
    }
    // Reset before the open, so the old dictionary's record numbers are gone whatever the result;
    // a cancelled name prompt has returned above and keeps them.
    parts_.browser.reset();
    pointer_column_ = kPointerStartColumn;
    pointer_row_ = kPointerStartRow;
    dictionary::OpenResult result = dictionary.open_dictionary_file();
    bool opened = result == dictionary::OpenResult::opened;
    // Drawing here would use up the look-up, and popup_dialogue's own redraw would then clear the
    // picked word and its prompt.
    if (opened && deferred) return;
    if (!opened) show_open_failure(result);
    redraw_window();
}

// The message with the name as given, in the line buffer.
void Dialogue::show_open_failure(dictionary::OpenResult result) {
    const DictionaryName& name = parts_.dictionary.name();
    LineBuffer& line = parts_.screen.line();
    if (result == dictionary::OpenResult::cannot_open)
        line.assign(text::kFileNotFound);
    else
        line.assign(text::kBadStructure);
    for (size_t i = 0; i < name.length() && line.length() < kErrorLineMax; ++i)
        line.push_back(name[i]);
    parts_.screen.show_error(line, parts_.dictionary.loaded());
}

// The headword without the label of a part ("run  2/18": a headword of the source text holds no
// two spaces together), and without the word it completes when that word was just typed.
void Dialogue::type_headword() {
    LoadedDictionary& dictionary = parts_.dictionary;
    // Set before the fetch, so a read error closes the pop-up too.
    close_popup_ = true;
    if (!parts_.browser.fetch_current()) return;
    const dictionary::Headword& word = dictionary.headword();
    size_t end = 0;
    // Stops at the first of two adjacent blanks: "run  2/18" gives 3, while "ice cream" keeps its
    // single blank and gives 9.
    while (end < word.length() &&
           !(word[end] == kBlank && end + 1 < word.length() && word[end + 1] == kBlank))
        ++end;
    size_t from = completed_length(word, end);
    // type_text takes only a count, so the characters first go to the front of the text buffer.
    // With "ru" already typed, `from` is 2 and only "n" is sent.
    uint8_t* text = dictionary.text_buffer();
    for (size_t i = from; i < end; ++i)
        text[i - from] = word[i];
    parts_.typing.type_text(uint16_t(end - from));
}

// How much of the headword's first `length` characters the word at the cursor already typed.
size_t Dialogue::completed_length(const dictionary::Headword& word, size_t length) const {
    // Case is ignored: "Ru" before "run" gives 2. A mismatch gives 0 and the whole headword is
    // typed, as when "ran" led to "run".
    size_t typed = word_at_cursor_.length();
    if (typed == 0 || typed > length) return 0;
    for (size_t i = 0; i < typed; ++i)
        if (dictionary::fold_upper(word[i]) != dictionary::fold_upper(word_at_cursor_[i])) return 0;
    return typed;
}

// The typing hook comes off first so that the framework finds its own guard on the vector; a
// later program that holds the vector itself makes the removal refused before anything changes.
void Dialogue::remove_program() {
    if (parts_.typing.uninstall()) {
        if (parts_.framework.remove_from_memory()) {
            close_popup_ = true;
            return;
        }
        // The framework refused, so the program stays resident and needs its typing hook back; the
        // pop-up stays open after the error.
        parts_.typing.reinstall();
    }
    parts_.screen.show_error(text::kCannotRemove, parts_.dictionary.loaded());
}

} // namespace resident
