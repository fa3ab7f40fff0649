/*
 * Turns pictures into terminal output by keeping a model of the terminal: its cells in drawn_, its
 * cursor in row_ and column_, and its current style. Between frames scrolled_off gathers the lines
 * that left the program's screen. draw first sends those through scroll_lines, which shifts drawn_
 * the same way, then composes rows and writes the cells that differ, and finally places the
 * cursor. Whatever is written must also be noted in the model, because move_to and set_style write
 * nothing when the model says the terminal is already there.
 */
#include "apps/terminal/screen_renderer.h"

#include "apps/terminal/cell_convert.h"
#include "apps/terminal/screen_charset.h"
#include "apps/terminal/terminal_sequences.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <limits>
#include <type_traits>

namespace terminal {

namespace {

// Written in place: a line of SGR-dense text has a number or more for every word.
void append_number(std::string& out, unsigned n) {
    // digits10 counts the digits that always fit, 9 for 32 bits, while the largest value,
    // 4294967295, has 10. to_chars writes no terminating zero, so no more room is needed.
    char digits[std::numeric_limits<unsigned>::digits10 + 1];
    auto end = std::to_chars(digits, digits + sizeof digits, n).ptr;
    out.append(digits, size_t(end - digits));
}

void append_colour(std::string& out, uint32_t c, bool background) {
    uint32_t kind = c & colour::kKindMask;
    // A default colour needs no code, because append_sgr starts with a reset.
    if (kind == colour::kDefault) return;
    if (kind == colour::kIndexed) {
        // The first sixteen colours have short codes: foreground 4 gives 34, foreground 12 gives
        // 94 and background 12 gives 104. From 16 on the indexed form is used, so background 200
        // becomes ;48;5;200.
        unsigned i = c & 0xFF;
        if (i < 8) {
            out += ';';
            append_number(out, (background ? 40 : 30) + i);
        } else if (i < 16) {
            out += ';';
            append_number(out, (background ? 100 : 90) + i - 8);
        } else {
            out += background ? ";48;5;" : ";38;5;";
            append_number(out, i);
        }
        return;
    }
    // Red is in the highest of the three bytes: 0x1E90FF as a foreground gives ;38;2;30;144;255.
    out += background ? ";48;2;" : ";38;2;";
    append_number(out, (c >> 16) & 0xFF);
    out += ';';
    append_number(out, (c >> 8) & 0xFF);
    out += ';';
    append_number(out, c & 0xFF);
}

} // namespace

void append_sgr(std::string& out, const CellStyle& style) {
    out += "\x1b[0";
    // Underline kinds use a colon to stay one argument; with a semicolon, 4;2 would mean underline
    // and faint. The leading 0 clears the earlier style, so the sequence does not depend on what
    // was set before: bold with foreground 1 is ESC[0;1;31m.
    constexpr struct {
        uint16_t mark;
        const char* code;
    } kMarks[] = {{mark::kBold, ";1"},
                  {mark::kFaint, ";2"},
                  {mark::kItalic, ";3"},
                  {mark::kUnderline, ";4"},
                  {mark::kDoubleUnderline, ";4:2"},
                  {mark::kCurlyUnderline, ";4:3"},
                  {mark::kBlink, ";5"},
                  {mark::kReverse, ";7"},
                  {mark::kConceal, ";8"},
                  {mark::kStrike, ";9"}};
    for (const auto& m : kMarks)
        if (style.marks & m.mark) out += m.code;
    append_colour(out, style.foreground, false);
    append_colour(out, style.background, true);
    out += 'm';
}

std::string sgr_of(const CellStyle& style) {
    std::string out;
    append_sgr(out, style);
    return out;
}

namespace {

bool is_blank(const FrameCell& cell) {
    return cell == FrameCell{};
}

bool is_blank(const VTermScreenCell& cell) {
    bool no_mark = cell.attrs.underline == 0 && cell.attrs.reverse == 0 && cell.attrs.font == 0;
    // Blank here means that erasing in the default style gives the same result, so a coloured
    // background rules it out even where there is no text.
    if (!no_mark || !VTERM_COLOR_IS_DEFAULT_BG(&cell.bg)) return false;
    // An erased cell keeps only its background: the common case, decided without converting.
    if (cell.chars[0] == 0) return cell.width != 2;
    // A typed space may carry attributes the quick test above does not look at, so the whole
    // converted cell is compared.
    return cell.chars[0] == ' ' && cell.chars[1] == 0 && frame_cell_of(cell) == FrameCell{};
}

// True only when both cells surely convert to the same style. Erased and written cells are kept
// apart because an erased one keeps only its background. A difference in bytes that means nothing
// merely costs a conversion.
bool same_look(const VTermScreenCell& a, const VTermScreenCell& b) {
    return (a.chars[0] == 0) == (b.chars[0] == 0) &&
           std::memcmp(&a.attrs, &b.attrs, sizeof a.attrs) == 0 &&
           std::memcmp(&a.fg, &b.fg, sizeof a.fg) == 0 &&
           std::memcmp(&a.bg, &b.bg, sizeof a.bg) == 0;
}

// One line as it is written at the start of a row, in the default style before and after: its
// cells, then the rest of the row erased.
template <class Cell> void encode_line(const Cell* line, size_t size, std::string& out) {
    // Trailing blanks are left to the erase at the end: "ab" in a row of 80 gives an `end` of 2,
    // two letters and one erase. A line filled to its last column gets no erase, which could wipe
    // the last character while the cursor still rests on it.
    size_t end = size;
    while (end > 0 && is_blank(line[end - 1]))
        --end;
    CellStyle style;
    const Cell* styled = nullptr; // the last cell whose style is known
    for (size_t i = 0; i < end; ++i) {
        const Cell& cell = line[i];
        FrameCell f;
        if constexpr (std::is_same_v<Cell, FrameCell>) {
            f = cell;
        } else {
            if (is_wide_continuation(cell)) continue;
            // The style in force already fits this cell, so only its characters are written.
            // `styled` need not advance, as later cells can be compared with the same one.
            if (styled && same_look(*styled, cell)) {
                uint32_t c = cell.chars[0];
                if (c != 0 && c < 0x800 && cell.chars[1] == 0) {
                    // ASCII or a letter of two bytes (Cyrillic): the bulk of most text.
                    if (c < 0x80) {
                        out += char(c);
                    } else {
                        // Two-byte UTF-8: U+0416 gives 0xD0 from its upper bits and 0x96 from its
                        // lower six.
                        const char two[] = {char(0xC0 | (c >> 6)), char(0x80 | (c & 0x3F))};
                        out.append(two, 2);
                    }
                    continue;
                }
                for (int k = 0; k < VTERM_MAX_CHARS_PER_CELL && cell.chars[k]; ++k)
                    append_utf8(out, cell.chars[k]);
                if (cell.chars[0] == 0) out += ' ';
                continue;
            }
            f = frame_cell_of(cell);
        }
        if (f.width == 0) continue; // written with its left half
        // Cells that differ in their raw form may still convert to one style, and then no sequence
        // is written.
        if (!(f.style == style)) {
            append_sgr(out, f.style);
            style = f.style;
        }
        styled = &cell;
        for (uint32_t c : f.chars) {
            if (c == 0) break;
            append_utf8(out, c);
        }
    }
    // This comes before the erase, since terminals may fill erased cells with the current
    // background. It also keeps the promise that the next line starts in the default style.
    if (!(style == CellStyle{})) out += seq::kDefaultStyle;
    if (end < size) out += seq::kEraseToEndOfLine;
}

} // namespace

std::string ScreenRenderer::take_over(int rows, int columns) {
    // A scroll region left by an earlier program would confine the newlines below to part of the
    // screen.
    std::string out = seq::kFullScrollRegion;
    out += seq::kDefaultStyle;
    row_ = column_ = -1;
    move_to(out, rows - 1, 0);
    // On the bottom row each newline scrolls the screen by one line, so as many newlines as rows
    // push out everything shown.
    out.append(size_t(rows), '\n');
    drawn_ = Frame(rows, columns);
    drawn_.cursor = {rows - 1, 0, true};
    valid_ = true;
    style_known_ = true;
    style_ = {};
    cursor_shown_ = true;
    scrolled_shown_ = 0;
    // Lines gathered before the takeover are dropped: they are taken out of the encoder first, so
    // that clearing the two buffers discards them as well.
    unseen_.take(scrolled_bytes_, scrolled_starts_);
    scrolled_bytes_.clear();
    scrolled_starts_.clear();
    return out;
}

// Once one line has failed to match, later ones must follow it in the encoded lines even if they
// equal a drawn row, or the scrollback would get them out of order.
bool ScreenRenderer::may_still_show() const {
    return valid_ && scrolled_starts_.empty() && unseen_.count() == 0 &&
           scrolled_shown_ < drawn_.rows;
}

// With A, B and C drawn, scrolling off A and then B only raises scrolled_shown_ to 2. Those rows
// are still on the terminal, so two newlines will move them into its scrollback without rewriting
// them.
void ScreenRenderer::scrolled_off_shown(const std::vector<FrameCell>& line) {
    bool still_shown = may_still_show() && int(line.size()) == drawn_.columns &&
                       std::equal(line.begin(), line.end(),
                                  drawn_.cells.begin() + scrolled_shown_ * drawn_.columns);
    if (still_shown) {
        ++scrolled_shown_;
        return;
    }
    scrolled_starts_.push_back(scrolled_bytes_.size());
    encode_line(line.data(), line.size(), scrolled_bytes_);
}

void ScreenRenderer::scrolled_off(const VTermScreenCell* cells, int columns) {
    if (!may_still_show()) {
        unseen_.add(cells, columns);
        return;
    }
    shown_line_.resize(size_t(columns));
    for (int i = 0; i < columns; ++i)
        shown_line_[size_t(i)] = frame_cell_of(cells[i]);
    scrolled_off_shown(shown_line_);
}

void ScreenRenderer::encode_cells(const VTermScreenCell* cells, size_t size, std::string& out) {
    encode_line(cells, size, out);
}

// Scrolls the terminal's whole screen up by `count` lines, the top ones into its scrollback.
void ScreenRenderer::scroll_up(std::string& out, int count) {
    // A newline scrolls only from the bottom row. From column 0 it leaves the cursor where it was,
    // so the position noted by move_to still holds afterwards.
    move_to(out, drawn_.rows - 1, 0);
    out.append(size_t(count), '\n');
}

bool ScreenRenderer::scroll_lines(std::string& out) {
    if (unseen_.count() > 0) unseen_.take(scrolled_bytes_, scrolled_starts_);
    // Counted before the extra start is pushed below, which is an end mark and not a line.
    size_t unseen = scrolled_starts_.size();
    if (scrolled_shown_ == 0 && unseen == 0) return false;
    if (valid_) {
        // New lines come in blank in the style that writes them.
        set_style(out, CellStyle{});
        // The rows still shown are older than the encoded lines, so they have to go first.
        if (scrolled_shown_ > 0) scroll_up(out, scrolled_shown_);
        // The rest, a screen at a time: written over the top rows, then scrolled off.
        scrolled_starts_.push_back(scrolled_bytes_.size());
        // On 24 rows, 60 lines go in batches of 24, 24 and 12. The last batch scrolls by 12 only,
        // so no blank lines enter the scrollback.
        for (size_t at = 0; at < unseen;) {
            size_t count = std::min(unseen - at, size_t(drawn_.rows));
            move_to(out, 0, 0);
            for (size_t i = 0; i < count; ++i) {
                if (i > 0) out += "\r\n"; // the next row, also from a full one
                // The end mark pushed above gives the last line a following start, so its length
                // is found like the others'.
                size_t from = scrolled_starts_[at + i];
                out.append(scrolled_bytes_, from, scrolled_starts_[at + i + 1] - from);
            }
            row_ = column_ = -1; // somewhere along the last row written
            scroll_up(out, int(count));
            at += count;
        }
        // What the terminal's screen holds now: the last frame moved up, blank below.
        int moved = int(std::min<size_t>(scrolled_shown_ + unseen, size_t(drawn_.rows)));
        // With 24 rows, 2 lines still shown and 5 encoded, the frame has moved up 7 rows and 17
        // are kept. At 24 lines or more nothing is kept and the model is all blank.
        int kept = (drawn_.rows - moved) * drawn_.columns;
        std::copy(drawn_.cells.end() - kept, drawn_.cells.end(), drawn_.cells.begin());
        std::fill(drawn_.cells.begin() + kept, drawn_.cells.end(), FrameCell{});
    }
    scrolled_shown_ = 0;
    scrolled_bytes_.clear();
    scrolled_starts_.clear();
    // The caller must now compare every row, because row_changed knows nothing of the terminal's
    // rows having moved.
    return true;
}

// Rows and columns count from 0 here and from 1 in the sequence, so the top left corner is
// ESC[1;1H. A row_ of -1 matches no real row and forces the move.
void ScreenRenderer::move_to(std::string& out, int row, int column) {
    if (row == row_ && column == column_) return;
    out += "\x1b[";
    append_number(out, unsigned(row + 1));
    out += ';';
    append_number(out, unsigned(column + 1));
    out += 'H';
    row_ = row;
    column_ = column;
}

void ScreenRenderer::set_style(std::string& out, const CellStyle& style) {
    if (style_known_ && style == style_) return;
    append_sgr(out, style);
    style_ = style;
    style_known_ = true;
}

void ScreenRenderer::put_cell(std::string& out, const FrameCell& cell) {
    for (uint32_t c : cell.chars) {
        if (c == 0) break;
        append_utf8(out, c);
    }
    column_ += cell.width;
    if (column_ >= drawn_.columns)
        row_ = -1; // the terminal may or may not have wrapped: position again before writing
}

void ScreenRenderer::place_cursor(std::string& out, const CursorState& cursor) {
    // A cursor outside the picture is hidden rather than clamped to its edge. A visible one is
    // moved before it is shown, so that it does not appear at its old place.
    bool visible = cursor.visible && cursor.row >= 0 && cursor.row < drawn_.rows &&
                   cursor.column >= 0 && cursor.column < drawn_.columns;
    if (visible) move_to(out, cursor.row, cursor.column);
    if (visible != cursor_shown_) {
        out += visible ? seq::kShowCursor : seq::kHideCursor;
        cursor_shown_ = visible;
    }
}

void ScreenRenderer::draw_row(std::string& out, int row, bool all, bool& any) {
    int columns = drawn_.columns;
    FrameCell* drawn = &drawn_.at(row, 0);
    const FrameCell* next = next_row_.data();
    auto differs = [&](int c) { return all || !(next[c] == drawn[c]); };
    // The two halves of a wide character, before or after, are drawn together.
    bool with_last = false;
    for (int c = 0; c < columns; ++c) {
        // A wide character in either picture ties two columns together. If columns 4 and 5 held
        // one and now hold "a" and "b", column 4 is found changed and with_last makes column 5 be
        // written too, whatever its own comparison says.
        bool pair = next[c].width == 2 || drawn[c].width == 2;
        bool changed = with_last || differs(c) || (pair && c + 1 < columns && differs(c + 1));
        with_last = pair && changed;
        if (!changed || (next[c].width == 0 && c > 0 && next[c - 1].width == 2))
            continue; // the right half is drawn with its left half
        if (!any && cursor_shown_) {
            out += seq::kHideCursor; // no flicker of the cursor across the screen
            cursor_shown_ = false;
        }
        any = true;
        move_to(out, row, c);
        set_style(out, next[c].style);
        put_cell(out, next[c]);
    }
    // Skipped cells were either equal or the right half of a pair just written, so after this copy
    // the model matches the terminal.
    std::copy(next, next + columns, drawn);
}

std::string ScreenRenderer::draw(const Picture& next) {
    std::string out;
    int rows = next.rows(), columns = next.columns();
    // Has to come before scroll_lines, which measures its batches and shifts cells by the size of
    // drawn_.
    if (valid_ && (rows != drawn_.rows || columns != drawn_.columns)) valid_ = false;
    bool moved = scroll_lines(out);
    if (!valid_) {
        out += seq::kFullScrollRegion;
        out += seq::kHideCursor;
        cursor_shown_ = false;
        row_ = column_ = -1;
        style_known_ = false;
        // At an unchanged size the old cells may stay, since draw_row writes every cell while
        // valid_ is false and does not rely on them.
        if (rows != drawn_.rows || columns != drawn_.columns) drawn_ = Frame(rows, columns);
    }
    CursorState cursor = next.cursor();
    bool cursor_moved =
        !valid_ || !(cursor.row == drawn_.cursor.row && cursor.column == drawn_.cursor.column &&
                     cursor.visible == drawn_.cursor.visible);
    drawn_.cursor = cursor;
    next_row_.resize(size_t(columns));
    bool any = false;
    for (int row = 0; row < rows; ++row) {
        if (valid_ && !moved && !next.row_changed(row)) continue;
        next.compose_row(row, next_row_);
        draw_row(out, row, !valid_, any);
    }
    if (any || cursor_moved) place_cursor(out, cursor);
    // Set only after the loop, which reads valid_ to decide whether all cells are to be written.
    valid_ = true;
    return out;
}

namespace {

// A whole frame as a picture: every row may have changed.
class WholeFrame final : public Picture {
  public:
    explicit WholeFrame(const Frame& frame) : frame_(frame) {}
    int rows() const override { return frame_.rows; }
    int columns() const override { return frame_.columns; }
    CursorState cursor() const override { return frame_.cursor; }
    bool row_changed(int) const override { return true; }
    void compose_row(int row, std::span<FrameCell> out) const override {
        std::copy_n(&frame_.at(row, 0), frame_.columns, out.begin());
    }

  private:
    // Only a reference is held, so the frame must outlive this object; in draw below it is a
    // temporary that ends with the call.
    const Frame& frame_;
};

} // namespace

std::string ScreenRenderer::draw(const Frame& next) {
    return draw(WholeFrame(next));
}

std::string ScreenRenderer::leave(const CursorState& cursor) {
    std::string out = seq::kDefaultStyle;
    // Forgetting the position makes move_to write its sequence even if the model already has the
    // cursor there.
    row_ = column_ = -1;
    move_to(out, cursor.row, cursor.column);
    out += seq::kShowCursor;
    return out;
}

} // namespace terminal
