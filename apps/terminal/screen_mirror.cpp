/*
 * Reconciles two writers of one screen, the emulator's grid and the PC's video memory. Program
 * output travels through copy into video memory, and held_ remembers the bytes left there. look
 * compares video memory with held_ to find what the PC wrote since, and programs_ records which
 * cells still match the program's. compose_row then builds a row from the grid and lays the PC's
 * cells over it where that flag is false. look and compose_row leave the PC's cells out until
 * place has run.
 */
#include "apps/terminal/screen_mirror.h"

#include <algorithm>
#include <cstring>

namespace terminal {

namespace {

// A video memory cell is two bytes, character then attribute: rows compare as bytes.
static_assert(sizeof(PcCell) == 2);
constexpr size_t kRowBytes = kPcColumns * sizeof(PcCell);

// `index` counts cells, not bytes: cell 81, the second of the second row, lies at bytes 162 and
// 163. Callers keep it within the span by way of shown_rows(video) or the span's own size.
PcCell video_cell(std::span<const uint8_t> video, int index) {
    return {video[size_t(2 * index)], video[size_t(2 * index + 1)]};
}

void put_video_cell(std::span<uint8_t> video, int index, PcCell cell) {
    video[size_t(2 * index)] = cell.character;
    video[size_t(2 * index + 1)] = cell.attribute;
}

// A half of a wide character whose other half is not shown: a space in its style.
FrameCell lone_half(const FrameCell& half) {
    FrameCell c;
    c.style = half.style;
    return c;
}

bool same_cursor(const CursorState& a, const CursorState& b) {
    return a.row == b.row && a.column == b.column && a.visible == b.visible;
}

} // namespace

ScreenMirror::ScreenMirror(ChildScreen& screen) : screen_(screen) {
    held_.fill(PcCell{});
    programs_.fill(true);
    screen_.report_changes_to(&changes_);
    changes_.all_changed(screen_.rows());
}

ScreenMirror::~ScreenMirror() {
    // The screen was given a pointer to changes_, so it has to let go of it before that member is
    // destroyed. The screen must therefore outlive the mirror.
    screen_.report_changes_to(nullptr);
}

bool ScreenMirror::needs_place(const PcWindow& window) const {
    return !placed_ || !(window == window_) || placed_rows_ != screen_.rows();
}

int ScreenMirror::shown_rows() const {
    // The columns fit whole or nothing shows: on a screen of 100 columns a left edge of 20 fits,
    // 21 does not. Rows may be cut: 25 rows from row 10 of a 30-row screen show 20. A top below
    // the screen gives a negative count, which the loops and tests here treat as none.
    bool fits = window_.top >= 0 && window_.left >= 0 && window_.left + kPcColumns <= columns();
    return fits ? std::min(window_.rows, rows() - window_.top) : 0;
}

int ScreenMirror::shown_rows(std::span<const uint8_t> video) const {
    return std::min(shown_rows(), int(video.size() / kRowBytes));
}

void ScreenMirror::window_changed() {
    int top = std::max(window_.top, 0);
    changes_.picture_changed(top, std::min(window_.top + window_.rows, screen_.rows()));
}

void ScreenMirror::place(PcWindow window, std::span<uint8_t> video) {
    if (placed_) window_changed(); // where the PC's screen was, the program's cells come back
    window_ = window;
    placed_ = true;
    placed_rows_ = screen_.rows();
    // held_ has to agree with the blanks written to `video` below, or the next look would take the
    // difference for something the PC wrote.
    held_.fill(PcCell{});
    programs_.fill(true);
    for (int i = 0; i < int(video.size() / 2); ++i)
        put_video_cell(video, i, PcCell{});
    for (int r = 0; r < shown_rows(video); ++r)
        copy_row(r, video);
    changes_.copied();
    window_changed();
}

// held_ and programs_ are indexed from the window's corner, so they travel with it untouched. The
// rows are marked on both sides of the assignment because the old place must be redrawn as well as
// the new one.
void ScreenMirror::move(PcWindow window) {
    window_changed();
    window_ = window;
    window_changed();
}

PcCell ScreenMirror::pc_cell_at(int row, int column) const {
    VTermScreenCell cell;
    screen_.cell(row, column, cell);
    if (!is_wide_continuation(cell)) return pc_cell_of(cell, screen_);
    // The right half of a wide character is derived from the cell to its left, which may lie just
    // outside the window. In column 0 there is no such cell, so it becomes a blank.
    if (column == 0) return PcCell{};
    screen_.cell(row, column - 1, cell);
    return pc_continuation_of(pc_cell_of(cell, screen_));
}

void ScreenMirror::copy_row(int pc_row, std::span<uint8_t> video) {
    for (int c = 0; c < kPcColumns; ++c) {
        int i = pc_row * kPcColumns + c;
        PcCell p = pc_cell_at(window_.top + pc_row, window_.left + c);
        held_[size_t(i)] = p;
        programs_[size_t(i)] = true;
        put_video_cell(video, i, p);
    }
}

void ScreenMirror::copy(std::span<uint8_t> video) {
    // Returning before copied() keeps the changed rows on record for a later call.
    if (video.empty()) return;
    ScreenChanges::Rows rows = changes_.uncopied_rows();
    // Screen rows become PC rows here. With the window's top at 10, changed rows 8 up to but not
    // including 15 give PC rows 0 to 4.
    int from = std::max(rows.top - window_.top, 0);
    int to = std::min(rows.bottom - window_.top, shown_rows(video));
    for (int r = from; r < to; ++r)
        if (changes_.uncopied(window_.top + r)) copy_row(r, video);
    changes_.copied();
}

void ScreenMirror::look(std::span<const uint8_t> video, CursorState cursor) {
    if (!same_cursor(cursor, cursor_)) {
        cursor_ = cursor;
        changes_.cursor_moved();
    }
    if (!placed_) return;
    for (int r = 0; r < shown_rows(video); ++r) {
        PcCell* held = &held_[size_t(r * kPcColumns)];
        // Most of the cost is saved here: an untouched row is settled by one comparison of 160
        // bytes.
        if (std::memcmp(video.data() + r * kRowBytes, held, kRowBytes) == 0) continue;
        int row = window_.top + r;
        for (int c = 0; c < kPcColumns; ++c) {
            PcCell now = video_cell(video, r * kPcColumns + c);
            if (now == held[c]) continue;
            held[c] = now;
            // Compared with the program's cell as it is now, so a cell becomes the program's again
            // when the PC puts back what the program shows there.
            programs_[size_t(r * kPcColumns + c)] = now == pc_cell_at(row, window_.left + c);
        }
        changes_.picture_changed(row, row + 1);
    }
}

void ScreenMirror::show_program_alone() {
    // held_ stays as it is, so what is already in video memory is not noticed again; only a cell
    // the PC changes later can become its own.
    programs_.fill(true);
    window_changed();
}

void ScreenMirror::compose_row(int row, std::span<FrameCell> out) const {
    VTermScreenCell cell;
    for (int column = 0; column < columns(); ++column) {
        screen_.cell(row, column, cell);
        out[size_t(column)] = frame_cell_of(cell);
    }
    int pc_row = row - window_.top;
    if (!placed_ || pc_row < 0 || pc_row >= shown_rows()) return;
    for (int c = 0; c < kPcColumns; ++c) {
        int i = pc_row * kPcColumns + c;
        if (!programs_[size_t(i)]) out[size_t(window_.left + c)] = frame_cell_of(held_[size_t(i)]);
    }
    mend_wide_halves(pc_row, out);
}

void ScreenMirror::compose_rows(int top, Frame& out) const {
    for (int r = 0; r < out.rows; ++r)
        compose_row(top + r, std::span(&out.at(r, 0), size_t(out.columns)));
    out.cursor = cursor_;
}

// Both halves of a wide character must still be the program's, else neither shows as its.
void ScreenMirror::mend_wide_halves(int pc_row, std::span<FrameCell> out) const {
    // One column beyond each edge is checked too, since a wide character of the program's may
    // straddle the border. With the window's left at 20 that is columns 19 to 100, as far as the
    // screen reaches.
    int first = std::max(window_.left - 1, 0);
    int last = std::min(window_.left + kPcColumns, columns() - 1);
    for (int column = first; column <= last; ++column) {
        FrameCell& c = out[size_t(column)];
        bool broken =
            (c.width == 2 && (column == columns() - 1 || out[size_t(column) + 1].width != 0)) ||
            (c.width == 0 && (column == 0 || out[size_t(column) - 1].width != 2));
        if (!broken) continue;
        // A broken half inside the window takes the PC's held cell. Outside there is no PC cell to
        // take, so it becomes a styled space.
        int pc_column = column - window_.left;
        if (pc_column >= 0 && pc_column < kPcColumns)
            c = frame_cell_of(held_[size_t(pc_row * kPcColumns + pc_column)]);
        else
            c = lone_half(c);
    }
}

} // namespace terminal
