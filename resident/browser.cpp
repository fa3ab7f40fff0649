#include "resident/browser.h"

#include "dictionary/base_forms.h"
#include "dictionary/dictionary_file.h"
#include "dictionary/text.h"
#include "resident/texts.h"
#include "resident/tone.h"

namespace resident {

namespace {

constexpr uint8_t kIndexKeyLength = dictionary::kIndexKeySize;

// Negative, zero or positive as a sorts before, with or after b (unsigned bytes).
int compare(const uint8_t* a, const uint8_t* b, uint8_t length) {
    for (uint8_t i = 0; i < length; ++i)
        if (a[i] != b[i]) return a[i] < b[i] ? -1 : 1;
    return 0;
}

// Taking 32-bit arguments lets callers add a page to a record number near 65535 and have the sum
// limited before it is narrowed.
uint16_t smaller(uint32_t a, uint32_t b) {
    return uint16_t(a < b ? a : b);
}

bool same_folded(const dictionary::Headword& a, const dictionary::Headword& b) {
    if (a.length() != b.length()) return false;
    for (size_t i = 0; i < a.length(); ++i)
        if (dictionary::fold_upper(a[i]) != dictionary::fold_upper(b[i])) return false;
    return true;
}

// How well a headword suits what the reader picked or typed: 2 when it begins with the key in
// the key's own case, 1 when it holds no capital letter, else 0.
uint8_t case_fit(const dictionary::Headword& headword, const uint8_t* key, uint8_t length) {
    bool same = headword.length() >= length;
    bool lower = true;
    for (size_t i = 0; i < headword.length(); ++i) {
        uint8_t c = headword[i];
        if (i < length && c != key[i]) same = false;
        if (is_word_character(c) && dictionary::fold_upper(c) == c) lower = false;
    }
    return same ? 2 : lower;
}

} // namespace

// The constant false lets callers report the error and fail in one expression.
bool Browser::read_error() {
    screen_.show_error(text::kInputOutputError, dictionary_.loaded());
    return false;
}

bool Browser::fetch(uint16_t n) {
    return dictionary_.fetch_record(n, screen_.line()) || read_error();
}

// Draws what the latest fetch left in memory, so the record must be fetched first.
void Browser::draw_record(uint8_t row, bool highlighted) {
    const Attributes& attributes = screen_.attributes();
    screen_.write_at(dictionary_.headword_line(), row, 1,
                     highlighted ? attributes.highlight : attributes.normal);
    screen_.write_at(screen_.line(), row, translation_column(width()), attributes.normal);
}

void Browser::show_page(uint16_t top, uint16_t bottom, uint16_t current) {
    // The old highlight is removed while view_ still describes the old page; view_ is replaced
    // only once the whole new page is drawn.
    screen_.set_attributes(width(), current_row(), 1, screen_.attributes().normal);
    // The counter is 32 bits wide so that the loop also ends when bottom is 65535.
    for (uint32_t i = top; i <= bottom; ++i) {
        if (!fetch(uint16_t(i))) return;
        draw_record(uint8_t(i - top + kFirstListRow), i == current);
    }
    view_ = ListView{top, bottom, current};
}

void Browser::show_page_around(uint16_t current) {
    uint32_t top = current < 2 ? 1 : current - 1;
    uint32_t bottom = top + kListRows > count() ? count() : top + kListRows - 1;
    // The top is worked out again from the bottom to fill the page near the end. If a page had 10
    // rows, record 98 of 100 would give top 97 and bottom 100, and then top 91.
    top = bottom < kListRows ? 1 : bottom - kListRows + 1;
    show_page(uint16_t(top), uint16_t(bottom), current);
}

void Browser::move_cursor(uint16_t n) {
    const Attributes& attributes = screen_.attributes();
    // current_row() depends on view_.current, so the old row must be restored before the number
    // changes.
    screen_.set_attributes(width(), current_row(), 1, attributes.normal);
    view_.current = n;
    screen_.set_attributes(width(), current_row(), 1, attributes.highlight);
}

void Browser::go_home() {
    if (view_.top == 1)
        move_cursor(1);
    else
        show_page(1, smaller(kListRows, count()), 1);
}

void Browser::go_end() {
    if (view_.bottom == count())
        move_cursor(view_.bottom);
    else
        show_page(count() < kListRows ? 1 : uint16_t(count() - kListRows + 1), count(), count());
}

void Browser::page_up() {
    if (view_.top == 1) {
        move_cursor(1);
        return;
    }
    uint16_t top = view_.top > kListRows ? uint16_t(view_.top - kListRows) : 1;
    // Top and highlight move back by the same amount, each stopping at record 1. With pages of 10
    // rows, top 15 and current 18 become 5 and 8, but 4 and 7 both become 1.
    uint16_t current = view_.current > kListRows ? uint16_t(view_.current - kListRows) : 1;
    uint16_t bottom = uint32_t(top) + kListRows > count() ? count() : uint16_t(top + kListRows - 1);
    show_page(top, bottom, current);
}

void Browser::page_down() {
    if (view_.bottom == count()) {
        move_cursor(view_.bottom);
        return;
    }
    uint16_t bottom = smaller(uint32_t(view_.bottom) + kListRows, count());
    uint16_t current = smaller(uint32_t(view_.current) + kListRows, count());
    // The top follows from the limited bottom, so the last page is full whenever the dictionary
    // has enough records.
    uint16_t top = bottom < kListRows ? 1 : uint16_t(bottom - kListRows + 1);
    show_page(top, bottom, current);
}

// Moves both list areas by one row, the freed row blank.
void Browser::scroll_lists(bool up) {
    uint8_t w = width();
    uint8_t translation = translation_column(w);
    if (up) {
        screen_.scroll_region_up(1, kFirstListRow, w, kLastListRow, 1);
        screen_.scroll_region_up(translation, kFirstListRow, kTranslationLastColumn, kLastListRow,
                                 1);
    } else {
        screen_.scroll_region_down(1, kFirstListRow, w, kLastListRow, 1);
        screen_.scroll_region_down(translation, kFirstListRow, kTranslationLastColumn, kLastListRow,
                                   1);
    }
}

void Browser::line_up() {
    if (view_.current > view_.top) {
        move_cursor(uint16_t(view_.current - 1));
        return;
    }
    if (view_.top == 1) return;
    --view_.top;
    --view_.current;
    --view_.bottom;
    if (!fetch(view_.top)) return;
    // The highlight is taken off before the scroll, which would otherwise carry it down with the
    // row.
    screen_.set_attributes(width(), kFirstListRow, 1, screen_.attributes().normal);
    scroll_lists(false);
    draw_record(kFirstListRow, true);
}

void Browser::line_down() {
    if (view_.current < view_.bottom) {
        move_cursor(uint16_t(view_.current + 1));
        return;
    }
    if (view_.bottom >= count()) return;
    ++view_.top;
    ++view_.bottom;
    // The highlight stays on the last row, which now stands for the next record.
    view_.current = view_.bottom;
    if (!fetch(view_.current)) return;
    screen_.set_attributes(width(), kLastListRow, 1, screen_.attributes().normal);
    scroll_lists(true);
    draw_record(kLastListRow, true);
}

// The first record of the block to scan from for a key of up to four characters; false when the
// key sorts before the whole dictionary. The index keys are compared as stored: they are folded
// already, and folding them again would turn the Ё of a key (folded to 0xA0) into А.
bool Browser::starting_block(const uint8_t* key, uint8_t length, uint16_t& start) {
    uint16_t step = dictionary_.header().index_step.get();
    uint16_t blocks = smaller(dictionary::kIndexEntries, dictionary::block_of(count(), step));
    if (blocks == 0) return false;
    uint16_t b = 1;
    int order = 0;
    for (;; ++b) {
        order = compare(dictionary_.header().keys[b - 1], key, length);
        if (order >= 0 || b == blocks) break;
    }
    if (b == 1 && order > 0) return false;
    if (order >= 0 && b > 1) --b;
    start = uint16_t(dictionary::first_record_of_block(b, step));
    return true;
}

bool Browser::find_word(const uint8_t* key, uint8_t length, uint16_t& found) {
    if (length == 0) {
        // An empty key matches the current record, so erasing the whole search text leaves the
        // list where it is.
        found = view_.current;
        return true;
    }
    dictionary::Headword folded;
    folded.assign(key, length);
    dictionary::fold_upper(folded.data(), folded.length());
    length = uint8_t(folded.length());
    // A key longer than an index key starts at the hit for its first kIndexKeyLength characters,
    // remembered below. The caller must therefore have found that shorter key first.
    uint16_t start = remembered_record_;
    if (length <= kIndexKeyLength && !starting_block(folded.data(), length, start)) return false;
    // Starting at 1 makes a scan that reads no record count as not found.
    int order = 1;
    uint32_t i = start;
    for (; i <= count(); ++i) {
        if (!dictionary_.fetch_headword(uint16_t(i))) return read_error();
        dictionary::Headword prefix;
        prefix.assign(dictionary_.headword().data(), length);
        dictionary::fold_upper(prefix.data(), length);
        order = compare(folded.data(), prefix.data(), length);
        // The records are sorted, so the first one not below the key decides: equal is the hit,
        // and greater means that no headword has this prefix.
        if (order <= 0) break;
    }
    // The last record scanned is the one in memory, whole, as after any fetch.
    uint32_t last = i <= count() ? i : count();
    if (last >= start && !fetch(uint16_t(last))) return false;
    if (order != 0) return false;
    found = uint16_t(i);
    if (length == kIndexKeyLength) remembered_record_ = found;
    return true;
}

// Records with equal sort keys stand in no particular order: among the run that begins at n, the
// one whose case suits the key best, the first of those.
uint16_t Browser::prefer_case(uint16_t n, const uint8_t* key, uint8_t length) {
    if (!dictionary_.fetch_headword(n)) return n;
    dictionary::Headword first = dictionary_.headword();
    uint16_t best = n;
    uint8_t best_fit = case_fit(first, key, length);
    for (uint32_t i = uint32_t(n) + 1; best_fit < 2 && i <= count(); ++i) {
        if (!dictionary_.fetch_headword(uint16_t(i))) break;
        const dictionary::Headword& headword = dictionary_.headword();
        if (!same_folded(headword, first)) break;
        uint8_t fit = case_fit(headword, key, length);
        if (fit > best_fit) {
            best = uint16_t(i);
            best_fit = fit;
        }
    }
    fetch(best);
    return best;
}

// The first record of the longest prefix of the word that has a match, record 1 when none has;
// `whole` when that record's headword is the whole word (a shorter headword sorts first, being
// padded with spaces).
uint16_t Browser::longest_prefix(const uint8_t* word, uint8_t length, bool& whole) {
    uint16_t current = 1;
    uint8_t k = 1;
    for (; k <= length; ++k) {
        uint16_t found = 0;
        if (!find_word(word, k, found)) break;
        current = found;
    }
    whole = k > length && length > 0 && dictionary_.headword().length() == length;
    return current;
}

void Browser::show_search_text(const SearchText& text) {
    uint8_t attribute = screen_.attributes().search_field;
    screen_.write_at(text, kBottomLineRow, kSearchFieldColumn, attribute);
    // The rest of the field is blanked so that nothing remains of a longer text shown before.
    for (size_t i = text.length(); i < kSearchFieldWidth; ++i)
        screen_.write_at(&kBlank, 1, kBottomLineRow, uint8_t(kSearchFieldColumn + i), attribute);
}

void Browser::blank_search_field() {
    show_search_text(SearchText{});
}

// Shows a hit that lies off the page with one record of context above it.
void Browser::show_found(uint16_t n) {
    if (view_.top <= n && n <= view_.bottom) {
        move_cursor(n);
        return;
    }
    uint32_t top = n;
    uint32_t bottom = uint32_t(n) + kListRows - 1;
    // Near the end the page is filled backwards instead. With 10 rows and 100 records, a hit at 50
    // shows 49 to 58, while one at 95 shows 91 to 100.
    if (uint32_t(n) + kListRows > count()) {
        bottom = count();
        top = count() < kListRows ? 1 : count() - kListRows + 1;
    } else if (top > 1) {
        --top;
        --bottom;
    }
    show_page(uint16_t(top), uint16_t(bottom), n);
}

Key Browser::incremental_search(uint8_t first) {
    SearchText text;
    text.push_back(first);
    for (;;) {
        show_search_text(text);
        uint16_t found = 0;
        if (find_word(text.data(), uint8_t(text.length()), found)) {
            show_found(prefer_case(found, text.data(), uint8_t(text.length())));
        } else {
            speaker_tone(screen_.pc());
            text.set_length(text.length() - 1);
            show_search_text(text);
        }
        Key key = screen_.read_key();
        if (key.character == character::kBackspace) {
            if (!text.empty()) text.set_length(text.length() - 1);
        } else if (key.character >= character::kSpace) {
            text.push_back(key.character);
        } else {
            blank_search_field();
            return key;
        }
    }
}

// The search field shows the word while it is looked up, and after it a base form that was found.
void Browser::lookup_picked_word(PickedWord& word) {
    SearchText shown;
    shown.assign(word.data(), word.length());
    if (!word.empty())
        screen_.write_at(shown, kBottomLineRow, kSearchFieldColumn,
                         uint8_t(screen_.attributes().search_field | kBlinkBit));
    shown.set_length(0);
    bool whole = false;
    uint16_t current = longest_prefix(word.data(), uint8_t(word.length()), whole);
    PickedWord form;
    for (size_t i = 0; !whole; ++i) {
        size_t length =
            dictionary::base_form(word.data(), word.length(), i, form.data(), PickedWord::capacity);
        if (length == 0) break;
        form.set_length(length);
        uint16_t found = longest_prefix(form.data(), uint8_t(length), whole);
        if (whole) {
            current = found;
            word = form;
            shown.assign(form);
        }
    }
    if (whole)
        current = prefer_case(current, word.data(), uint8_t(word.length()));
    else if (!word.empty())
        speaker_tone(screen_.pc());
    show_search_text(shown);
    show_page_around(current);
}

} // namespace resident
