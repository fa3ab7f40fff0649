#include "apps/terminal/screen_grid.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <numeric>

namespace terminal {

namespace {

// The right half of a wide character, as libvterm marks it.
constexpr uint32_t kContinuation = 0xFFFFFFFF;

} // namespace

ScreenGrid::ScreenGrid(const VTermState* state, int rows, int columns)
    : state_(state), rows_(rows), columns_(columns) {
    set_rows(primary_, rows, columns);
    set_rows(alternate_buffer_, rows, columns);
}

ScreenGrid::Line ScreenGrid::blank_line(int columns) const {
    Line l;
    l.cells.assign(size_t(columns), pen_);
    l.guarded.assign(size_t(columns), 0);
    return l;
}

void ScreenGrid::cell(int row, int column, VTermScreenCell& out) const {
    const std::vector<VTermScreenCell>& cells = line(row).cells;
    out = cells[size_t(column)];
    out.width =
        column + 1 < columns_ && cells[size_t(column) + 1].chars[0] == kContinuation ? 2 : 1;
    out.attrs.reverse ^= reverse_;
}

// The row copied whole, then each cell's width and the screen's reverse set as `cell` sets them.
void ScreenGrid::give_row(int row) {
    given_ = line(row).cells;
    size_t last = size_t(columns_) - 1;
    for (size_t column = 0; column < last; ++column) {
        given_[column].width = given_[column + 1].chars[0] == kContinuation ? 2 : 1;
        given_[column].attrs.reverse ^= reverse_;
    }
    given_[last].width = 1;
    given_[last].attrs.reverse ^= reverse_;
    scrolled_off_(given_.data(), columns_);
}

VTermScreenCell ScreenGrid::pen_blank() const {
    VTermScreenCell c = pen_;
    c.width = 1;
    c.attrs.reverse ^= reverse_;
    return c;
}

VTermScreenCell ScreenGrid::pen_glyph(uint32_t character) const {
    VTermScreenCell c = pen_blank();
    c.chars[0] = character;
    return c;
}

void ScreenGrid::add_damage(const VTermRect& r) {
    int top = std::max(r.start_row, 0), bottom = std::min(r.end_row, rows_);
    if (changes_ && top < bottom && r.start_col < r.end_col) changes_->program_changed(top, bottom);
}

void ScreenGrid::damage_all() {
    if (changes_) changes_->all_changed(rows_);
}

void ScreenGrid::put(const VTermGlyphInfo& info, VTermPos pos) {
    if (pos.row < 0 || pos.row >= rows_ || pos.col < 0 || pos.col >= columns_) return;
    if (pos.row != put_row_) {
        Line& l = line(pos.row);
        put_row_ = pos.row;
        put_cells_ = l.cells.data();
        put_guarded_ = l.guarded.data();
    }
    VTermScreenCell& c = put_cells_[pos.col];
    if (info.chars[0] != 0 && info.chars[1] == 0) {
        // One character, no mark on it: nearly every glyph.
        c.chars[0] = info.chars[0];
        c.chars[1] = 0;
    } else {
        int i = 0;
        for (; i < VTERM_MAX_CHARS_PER_CELL && info.chars[i]; ++i)
            c.chars[i] = info.chars[i];
        if (i < VTERM_MAX_CHARS_PER_CELL) c.chars[i] = 0;
    }
    c.attrs = pen_.attrs;
    c.attrs.dwl = info.dwl;
    c.attrs.dhl = info.dhl;
    c.fg = pen_.fg;
    c.bg = pen_.bg;
    put_guarded_[pos.col] = info.protected_cell;
    for (int k = 1; k < info.width && pos.col + k < columns_; ++k)
        put_cells_[pos.col + k].chars[0] = kContinuation;
    damage_row(pos.row);
}

// An erased cell of `row`: the pen's colours and attributes, the row's line size.
VTermScreenCell ScreenGrid::erased(int row) const {
    VTermScreenCell c = pen_;
    const VTermLineInfo* info = vterm_state_get_lineinfo(state_, row);
    c.attrs.dwl = info->doublewidth;
    c.attrs.dhl = info->doubleheight;
    return c;
}

namespace {

// A cell's characters end at the first 0 (as after a put): an erase writes only that one, and
// half the bytes of a whole cell. Most cells erased are blank already (a redraw erasing the rest
// of each row): reading them costs less than writing them again.
void blank_cell(VTermScreenCell& c, const VTermScreenCell& blank) {
    if (c.chars[0] == 0 && c.width == blank.width &&
        std::memcmp(&c.attrs, &blank.attrs, sizeof c.attrs) == 0 &&
        std::memcmp(&c.fg, &blank.fg, sizeof c.fg) == 0 &&
        std::memcmp(&c.bg, &blank.bg, sizeof c.bg) == 0)
        return;
    c.chars[0] = 0;
    c.width = blank.width;
    c.attrs = blank.attrs;
    c.fg = blank.fg;
    c.bg = blank.bg;
}

} // namespace

void ScreenGrid::erase_cells(VTermRect r, bool selective) {
    int left = std::max(r.start_col, 0), right = std::min(r.end_col, columns_);
    if (left >= right) return;
    for (int row = std::max(r.start_row, 0); row < std::min(r.end_row, rows_); ++row) {
        VTermScreenCell blank = erased(row);
        Line& l = line(row);
        if (!selective) std::fill(l.guarded.begin() + left, l.guarded.begin() + right, 0);
        for (int column = left; column < right; ++column)
            if (!selective || !l.guarded[size_t(column)])
                blank_cell(l.cells[size_t(column)], blank);
    }
}

void ScreenGrid::erase(VTermRect rect, bool selective) {
    erase_cells(rect, selective);
    add_damage(rect);
}

// Row by row in the order that never reads a row already written, as memmove does.
void ScreenGrid::move_cells(VTermRect dest, VTermRect src) {
    size_t count = size_t(src.end_col - src.start_col);
    int downward = src.start_row - dest.start_row;
    int first = downward < 0 ? dest.end_row - 1 : dest.start_row;
    int end = downward < 0 ? dest.start_row - 1 : dest.end_row;
    int step = downward < 0 ? -1 : 1;
    for (int row = first; row != end; row += step) {
        Line &to = line(row), &from = line(row + downward);
        std::memmove(&to.cells[size_t(dest.start_col)], &from.cells[size_t(src.start_col)],
                     count * sizeof(VTermScreenCell));
        std::memmove(&to.guarded[size_t(dest.start_col)], &from.guarded[size_t(src.start_col)],
                     count);
    }
}

void ScreenGrid::scroll(VTermRect rect, int downward, int rightward) {
    forget_put_row();
    // A scroll region left from a larger screen reaches past this one's edge: only the part on
    // the screen moves (libvterm's screen would read and write outside its cells).
    rect.start_row = std::max(rect.start_row, 0);
    rect.start_col = std::max(rect.start_col, 0);
    rect.end_row = std::min(rect.end_row, rows_);
    rect.end_col = std::min(rect.end_col, columns_);
    if (rect.start_row >= rect.end_row || rect.start_col >= rect.end_col) return;
    add_damage(rect);
    if (std::abs(downward) >= rect.end_row - rect.start_row ||
        std::abs(rightward) >= rect.end_col - rect.start_col) {
        erase_cells(rect, false);
        return;
    }
    if (rightward == 0 && rect.start_col == 0 && rect.end_col == columns_) {
        // Whole lines: they move as they are, and those scrolled off the top of the normal
        // screen go to the sink first.
        if (downward > 0 && rect.start_row == 0 && !alternate_ && scrolled_off_)
            for (int row = 0; row < downward; ++row)
                give_row(row);
        auto first = buffer_->order.begin() + rect.start_row,
             last = buffer_->order.begin() + rect.end_row;
        std::rotate(first, downward > 0 ? first + downward : last + downward, last);
    } else {
        VTermRect dest = rect, src = rect;
        if (rightward >= 0) {
            dest.end_col = rect.end_col - rightward;
            src.start_col = rect.start_col + rightward;
        } else {
            dest.start_col = rect.start_col - rightward;
            src.end_col = rect.end_col + rightward;
        }
        if (downward >= 0) {
            dest.end_row = rect.end_row - downward;
            src.start_row = rect.start_row + downward;
        } else {
            dest.start_row = rect.start_row - downward;
            src.end_row = rect.end_row + downward;
        }
        move_cells(dest, src);
    }
    // What the move left behind is erased.
    if (downward > 0)
        rect.start_row = rect.end_row - downward;
    else if (downward < 0)
        rect.end_row = rect.start_row - downward;
    if (rightward > 0)
        rect.start_col = rect.end_col - rightward;
    else if (rightward < 0)
        rect.end_col = rect.start_col - rightward;
    erase_cells(rect, false);
}

bool ScreenGrid::set_pen(VTermAttr attr, const VTermValue& v) {
    VTermScreenCellAttrs& a = pen_.attrs;
    switch (attr) {
    case VTERM_ATTR_BOLD:
        a.bold = v.boolean;
        return true;
    case VTERM_ATTR_UNDERLINE:
        a.underline = unsigned(v.number);
        return true;
    case VTERM_ATTR_ITALIC:
        a.italic = v.boolean;
        return true;
    case VTERM_ATTR_BLINK:
        a.blink = v.boolean;
        return true;
    case VTERM_ATTR_REVERSE:
        a.reverse = v.boolean;
        return true;
    case VTERM_ATTR_STRIKE:
        a.strike = v.boolean;
        return true;
    case VTERM_ATTR_FONT:
        a.font = unsigned(v.number);
        return true;
    case VTERM_ATTR_FOREGROUND:
        pen_.fg = v.color;
        return true;
    case VTERM_ATTR_BACKGROUND:
        pen_.bg = v.color;
        return true;
    default:
        return false;
    }
}

void ScreenGrid::set_line_info(int row, const VTermLineInfo& now, const VTermLineInfo& before) {
    if (now.doublewidth == before.doublewidth && now.doubleheight == before.doubleheight) return;
    for (VTermScreenCell& c : line(row).cells) {
        c.attrs.dwl = now.doublewidth;
        c.attrs.dhl = now.doubleheight;
    }
    add_damage({row, row + 1, 0, now.doublewidth ? columns_ / 2 : columns_});
    // The right half of a double-width line is not shown: it is erased (with the line's size
    // before the change, as libvterm erases it).
    if (now.doublewidth) erase_cells({row, row + 1, columns_ / 2, columns_}, false);
}

void ScreenGrid::set_rows(Buffer& buffer, int rows, int columns) const {
    std::vector<Line> lines;
    lines.reserve(size_t(rows));
    for (uint32_t i : buffer.order)
        if (lines.size() < size_t(rows)) lines.push_back(std::move(buffer.lines[i]));
    lines.resize(size_t(rows), blank_line(columns));
    buffer.lines = std::move(lines);
    buffer.order.resize(size_t(rows));
    std::iota(buffer.order.begin(), buffer.order.end(), 0u);
}

void ScreenGrid::resize_buffer(Buffer& buffer, int rows, int columns) {
    for (Line& l : buffer.lines) {
        l.cells.resize(size_t(columns), pen_);
        l.guarded.resize(size_t(columns), 0);
    }
    set_rows(buffer, rows, columns);
}

void ScreenGrid::resize(int rows, int columns, VTermPos cursor, VTermPos& delta) {
    forget_put_row();
    if (!alternate_ && rows < rows_) {
        // Fewer rows: the screen moves up as far as it must to keep the cursor's row and every
        // row above the blank ones at its foot.
        int row = rows_ - 1;
        for (; row >= rows; --row) {
            const std::vector<VTermScreenCell>& cells = primary_[size_t(row)].cells;
            bool blank = std::all_of(cells.begin(), cells.end(),
                                     [](const VTermScreenCell& c) { return c.chars[0] == 0; });
            if (!blank || cursor.row == row) break;
        }
        int up = row + 1 - rows;
        if (up > 0) {
            std::rotate(primary_.order.begin(), primary_.order.begin() + up, primary_.order.end());
            delta.row -= up;
        }
    }
    resize_buffer(primary_, rows, columns);
    resize_buffer(alternate_buffer_, rows, columns);
    rows_ = rows;
    columns_ = columns;
    damage_all();
}

void ScreenGrid::use_alternate(bool on) {
    forget_put_row();
    alternate_ = on;
    buffer_ = on ? &alternate_buffer_ : &primary_;
    if (!on) damage_all(); // turning it on erases it, which damages it
}

void ScreenGrid::set_reverse(bool on) {
    reverse_ = on;
    damage_all();
}

} // namespace terminal
