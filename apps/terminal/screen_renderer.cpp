#include "apps/terminal/screen_renderer.h"

#include "apps/terminal/cell_convert.h"
#include "apps/terminal/screen_charset.h"
#include "apps/terminal/terminal_sequences.h"

namespace terminal {

namespace {

void append_number(std::string& out, unsigned n) {
    out += std::to_string(n);
}

void append_colour(std::string& out, uint32_t c, bool background) {
    uint32_t kind = c & colour::kKindMask;
    if (kind == colour::kDefault) return;
    if (kind == colour::kIndexed) {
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
    out += background ? ";48;2;" : ";38;2;";
    append_number(out, (c >> 16) & 0xFF);
    out += ';';
    append_number(out, (c >> 8) & 0xFF);
    out += ';';
    append_number(out, c & 0xFF);
}

} // namespace

std::string sgr_of(const CellStyle& style) {
    std::string out = "\x1b[0";
    constexpr struct {
        uint8_t mark;
        const char* code;
    } kMarks[] = {{mark::kBold, ";1"},  {mark::kItalic, ";3"},  {mark::kUnderline, ";4"},
                  {mark::kBlink, ";5"}, {mark::kReverse, ";7"}, {mark::kStrike, ";9"}};
    for (const auto& m : kMarks)
        if (style.marks & m.mark) out += m.code;
    append_colour(out, style.foreground, false);
    append_colour(out, style.background, true);
    out += 'm';
    return out;
}

void ScreenRenderer::mark_changes(const Frame& next) {
    for (int i = 0; i < kScreenCells; ++i)
        changed_[i] = !valid_ || !(next.cells[i] == drawn_.cells[i]);
    // The two halves of a wide character, before or after, are drawn together.
    for (int i = 0; i + 1 < kScreenCells; ++i) {
        bool pair = next.cells[i].width == 2 || drawn_.cells[i].width == 2;
        if (pair && (changed_[i] || changed_[i + 1])) changed_[i] = changed_[i + 1] = true;
    }
}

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
    out += sgr_of(style);
    style_ = style;
    style_known_ = true;
}

void ScreenRenderer::put_cell(std::string& out, const FrameCell& cell) {
    for (uint32_t c : cell.chars) {
        if (c == 0) break;
        append_utf8(out, c);
    }
    column_ += cell.width;
    if (column_ >= kScreenColumns)
        row_ = -1; // the terminal may or may not have wrapped: position again before writing
}

void ScreenRenderer::place_cursor(std::string& out, const CursorState& cursor) {
    bool visible = cursor.visible && cursor.row >= 0 && cursor.row < kScreenRows &&
                   cursor.column >= 0 && cursor.column < kScreenColumns;
    if (visible) move_to(out, cursor.row, cursor.column);
    if (visible != cursor_shown_) {
        out += visible ? seq::kShowCursor : seq::kHideCursor;
        cursor_shown_ = visible;
    }
}

std::string ScreenRenderer::draw(const Frame& next) {
    std::string out;
    if (!valid_) {
        out += seq::kClearScreen;
        out += seq::kHideCursor;
        cursor_shown_ = false;
        row_ = column_ = -1;
        style_known_ = false;
    }
    mark_changes(next);
    bool any = false;
    for (int i = 0; i < kScreenCells; ++i) {
        if (!changed_[i]) continue;
        const FrameCell& cell = next.cells[i];
        if (cell.width == 0 && i > 0 && next.cells[i - 1].width == 2)
            continue; // drawn with its left half
        if (!any && cursor_shown_) {
            out += seq::kHideCursor; // no flicker of the cursor across the screen
            cursor_shown_ = false;
        }
        any = true;
        move_to(out, i / kScreenColumns, i % kScreenColumns);
        set_style(out, cell.style);
        put_cell(out, cell);
    }
    bool cursor_moved = !valid_ || !(next.cursor.row == drawn_.cursor.row &&
                                     next.cursor.column == drawn_.cursor.column &&
                                     next.cursor.visible == drawn_.cursor.visible);
    if (any || cursor_moved) place_cursor(out, next.cursor);
    drawn_ = next;
    valid_ = true;
    return out;
}

} // namespace terminal
