// The page of 11 records with its highlight, the navigation keys, the prefix search through the
// in-memory index and a short read of records, the search as the user types, and the look-up of
// the picked word.
#pragma once

#include "resident/loaded_dictionary.h"
#include "resident/picked_word.h"
#include "resident/screen.h"

#include <stdint.h>

namespace resident {

// Record numbers from 1; top <= current <= bottom.
struct ListView {
    uint16_t top = 1;
    uint16_t bottom = 1;
    uint16_t current = 1;
};

using SearchText = dictionary::LengthString<kSearchFieldWidth>;

class Browser {
  public:
    Browser(Screen& screen, LoadedDictionary& dictionary)
        : screen_(screen), dictionary_(dictionary) {}

    // Makes record n current as LoadedDictionary::fetch_record does, its translation's line in
    // the screen's line buffer; an input error is reported on the error line and gives false.
    bool fetch(uint16_t n);
    bool fetch_current() { return fetch(view_.current); }

    void show_page(uint16_t top, uint16_t bottom, uint16_t current);
    void show_page_around(uint16_t current);
    void move_cursor(uint16_t n);
    void go_home();
    void go_end();
    void page_up();
    void page_down();
    void line_up();
    void line_down();

    // The first record whose folded headword begins with the folded key.
    bool find_word(const uint8_t* key, uint8_t length, uint16_t& found);
    // Runs the search mode begun by `first`; gives the key that ended it.
    Key incremental_search(uint8_t first);
    // Positions the view for a new pop-up on the headword the word is (case folded), else on the
    // first of its base forms that is a headword, which then replaces the word; else, with the
    // tone, on the longest prefix of the word that has a match.
    void lookup_picked_word(PickedWord& word);

    // Back to record 1, as after loading a dictionary.
    void reset() { view_ = ListView{}; }
    const ListView& view() const { return view_; }
    // The screen row of the current record.
    uint8_t current_row() const { return row_of(view_.current); }
    void blank_search_field();

  private:
    uint8_t row_of(uint16_t n) const { return uint8_t(n - view_.top + kFirstListRow); }
    uint16_t count() const { return dictionary_.record_count(); }
    uint8_t width() const { return dictionary_.column_width(); }
    bool read_error();
    void draw_record(uint8_t row, bool highlighted);
    void scroll_lists(bool up);
    bool starting_block(const uint8_t* key, uint8_t length, uint16_t& start);
    void show_search_text(const SearchText& text);
    void show_found(uint16_t n);
    uint16_t longest_prefix(const uint8_t* word, uint8_t length, bool& whole);
    uint16_t prefer_case(uint16_t n, const uint8_t* key, uint8_t length);

    Screen& screen_;
    LoadedDictionary& dictionary_;
    ListView view_;
    uint16_t remembered_record_ = 0;
};

} // namespace resident
