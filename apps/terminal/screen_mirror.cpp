#include "apps/terminal/screen_mirror.h"

#include <algorithm>

namespace terminal {

namespace {

PcCell video_cell(std::span<const uint8_t> video, int index) {
    return {video[2 * index], video[2 * index + 1]};
}

void put_video_cell(std::span<uint8_t> video, int index, PcCell cell) {
    video[2 * index] = cell.character;
    video[2 * index + 1] = cell.attribute;
}

// A half of a wide character whose other half is not shown: a space in its style.
FrameCell lone_half(const FrameCell& half) {
    FrameCell c;
    c.style = half.style;
    return c;
}

} // namespace

ScreenMirror::ScreenMirror() {
    copied_.fill(PcCell{});
    resize(rows_, columns_);
}

void ScreenMirror::resize(int rows, int columns) {
    rows_ = rows;
    columns_ = columns;
    program_cells_.assign(size_t(rows * columns), FrameCell{});
}

void ScreenMirror::place(const ChildScreen& screen, PcWindow window, std::span<uint8_t> video) {
    window_ = window;
    copied_.fill(PcCell{});
    for (int i = 0; i < int(video.size() / 2); ++i)
        put_video_cell(video, i, PcCell{});
    copy(screen, {window.top, window.left, window.top + window.rows, window.left + kPcColumns},
         video);
}

ScreenRect ScreenMirror::copy(const ChildScreen& screen, ScreenRect area,
                              std::span<uint8_t> video) {
    int top = std::max(area.top, 0), bottom = std::min(area.bottom, rows_);
    int left = std::max(area.left, 0), right = std::min(area.right, columns_);
    int video_rows = std::min(window_.rows, int(video.size()) / (2 * kPcColumns));
    ScreenRect pc;
    VTermScreenCell cell;
    for (int row = top; row < bottom; ++row) {
        for (int column = left; column < right; ++column) {
            screen.cell(row, column, cell);
            program_cells_[size_t(row * columns_ + column)] = frame_cell_of(cell);
            int r = row - window_.top, c = column - window_.left;
            if (r < 0 || r >= video_rows || c < 0 || c >= kPcColumns) continue;
            PcCell p;
            if (!is_wide_continuation(cell)) {
                p = pc_cell_of(cell, screen);
            } else if (column > 0) {
                VTermScreenCell left_half;
                screen.cell(row, column - 1, left_half);
                p = pc_continuation_of(pc_cell_of(left_half, screen));
            }
            copied_[r * kPcColumns + c] = p;
            put_video_cell(video, r * kPcColumns + c, p);
        }
    }
    pc.top = std::max(top - window_.top, 0);
    pc.bottom = std::min(bottom - window_.top, video_rows);
    pc.left = std::max(left - window_.left, 0);
    pc.right = std::min(right - window_.left, kPcColumns);
    return pc.empty() ? ScreenRect{} : pc;
}

int ScreenMirror::shown_rows(std::span<const uint8_t> video) const {
    return std::min({window_.rows, rows_ - window_.top, int(video.size()) / (2 * kPcColumns)});
}

void ScreenMirror::compose(std::span<const uint8_t> video, CursorState cursor, Frame& out) const {
    if (out.rows != rows_ || out.columns != columns_) out = Frame(rows_, columns_);
    compose_rows(video, cursor, 0, out);
}

void ScreenMirror::compose_rows(std::span<const uint8_t> video, CursorState cursor, int top,
                                Frame& out) const {
    auto first = program_cells_.begin() + top * columns_;
    std::copy(first, first + out.rows * columns_, out.cells.begin());
    out.cursor = cursor;
    if (video.empty()) return;
    // The PC's rows within `out`.
    int from = std::max(0, top - window_.top);
    int to = std::min(shown_rows(video), top + out.rows - window_.top);
    int shift = window_.top - top;
    for (int r = from; r < to; ++r)
        for (int c = 0; c < kPcColumns; ++c) {
            int i = r * kPcColumns + c;
            PcCell now = video_cell(video, i);
            if (!(now == copied_[i])) out.at(shift + r, window_.left + c) = frame_cell_of(now);
        }
    for (int r = from; r < to; ++r)
        mend_wide_halves(video, r, shift + r, out);
}

// A wide character shows whole or not at all: both halves must still be the program's.
void ScreenMirror::mend_wide_halves(std::span<const uint8_t> video, int pc_row, int row,
                                    Frame& out) const {
    int first = std::max(window_.left - 1, 0);
    int last = std::min(window_.left + kPcColumns, columns_ - 1);
    for (int column = first; column <= last; ++column) {
        FrameCell& c = out.at(row, column);
        bool broken =
            (c.width == 2 && (column == columns_ - 1 || out.at(row, column + 1).width != 0)) ||
            (c.width == 0 && (column == 0 || out.at(row, column - 1).width != 2));
        if (!broken) continue;
        int pc_column = column - window_.left;
        if (pc_column >= 0 && pc_column < kPcColumns)
            c = frame_cell_of(video_cell(video, pc_row * kPcColumns + pc_column));
        else
            c = lone_half(c);
    }
}

} // namespace terminal
