#include "apps/terminal/screen_mirror.h"

#include <algorithm>

namespace terminal {

namespace {

PcCell video_cell(const uint8_t* video, int index) {
    return {video[2 * index], video[2 * index + 1]};
}

} // namespace

ScreenMirror::ScreenMirror() {
    copied_.fill(PcCell{});
    program_cells_.fill(FrameCell{});
}

void ScreenMirror::copy(const ChildScreen& screen, ScreenRect area, uint8_t* video) {
    int bottom = std::min(area.bottom, kScreenRows);
    int right = std::min(area.right, kScreenColumns);
    VTermScreenCell cell;
    for (int row = std::max(area.top, 0); row < bottom; ++row) {
        for (int column = std::max(area.left, 0); column < right; ++column) {
            screen.cell(row, column, cell);
            int i = row * kScreenColumns + column;
            PcCell pc;
            if (!is_wide_continuation(cell)) {
                pc = pc_cell_of(cell, screen);
            } else if (column > 0) {
                VTermScreenCell left;
                screen.cell(row, column - 1, left);
                pc = pc_continuation_of(pc_cell_of(left, screen));
            }
            copied_[i] = pc;
            program_cells_[i] = frame_cell_of(cell);
            video[2 * i] = pc.character;
            video[2 * i + 1] = pc.attribute;
        }
    }
}

void ScreenMirror::compose(const uint8_t* video, CursorState cursor, Frame& out) const {
    for (int i = 0; i < kScreenCells; ++i) {
        PcCell now = video_cell(video, i);
        out.cells[i] = now == copied_[i] ? program_cells_[i] : frame_cell_of(now);
    }
    // A wide character shows whole or not at all: both halves must still be the program's.
    for (int i = 0; i < kScreenCells; ++i) {
        FrameCell& c = out.cells[i];
        bool last_column = i % kScreenColumns == kScreenColumns - 1;
        if (c.width == 2 && (last_column || out.cells[i + 1].width != 0))
            c = frame_cell_of(video_cell(video, i));
        else if (c.width == 0 && (i % kScreenColumns == 0 || out.cells[i - 1].width != 2))
            c = frame_cell_of(video_cell(video, i));
    }
    out.cursor = cursor;
}

} // namespace terminal
