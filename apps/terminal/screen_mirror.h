// The program's screen kept as the user's terminal shows it, its part under the PC's screen copied
// into the PC's video memory, and the picture composed back from both.
//
// Video memory is what the PC and ZANT see and change. For each of its cells zant remembers what it
// copied there; where video memory still holds exactly that, the user's terminal shows the
// program's own cell (its colours, underline and the characters CP866 lacks), and elsewhere (ZANT's
// window) the PC's cell with the screen font's glyph and the attribute's colours. Outside the PC's
// screen the terminal always shows the program's own cells.
#pragma once

#include "apps/terminal/cell_convert.h"
#include "apps/terminal/child_screen.h"
#include "apps/terminal/frame.h"
#include "apps/terminal/pc_window.h"

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace terminal {

// The PC's largest text screen, 80 columns of two bytes (character, attribute), as at B800:0000.
constexpr int kVideoBytes = kPcColumns * kPcMaxRows * 2;

class ScreenMirror {
  public:
    ScreenMirror();

    // The program's screen has a new size: everything is to be copied again.
    void resize(int rows, int columns);
    int rows() const { return rows_; }
    int columns() const { return columns_; }
    const PcWindow& window() const { return window_; }

    // Puts the PC's screen at `window` and copies all of it from the program's screen; the PC's
    // rows that stand for no row of the program's screen are blank. `video` is the PC's video
    // memory (its cells, row after row), written in place.
    void place(const ChildScreen& screen, PcWindow window, std::span<uint8_t> video);
    // Moves the PC's screen to `window` of the same rows, video memory and all, copying nothing.
    void move(PcWindow window) { window_ = window; }
    // Copies the cells of `area` of the program's screen; those under the PC's screen go into
    // `video` too, unless it is empty. Gives the rectangle of the PC's screen that was written
    // (empty when none).
    ScreenRect copy(const ChildScreen& screen, ScreenRect area, std::span<uint8_t> video);
    // The picture: the program's cells with what the PC changed in video memory over them; with
    // no `video`, the program's cells alone.
    void compose(std::span<const uint8_t> video, CursorState cursor, Frame& out) const;
    // The same picture's rows from `top` on, as many as `out` has (of this screen's columns): a
    // pop-up over a large screen needs no frame of the whole, which costs its memory's first touch.
    void compose_rows(std::span<const uint8_t> video, CursorState cursor, int top,
                      Frame& out) const;

  private:
    // The PC's rows shown on the program's screen, as far as `video` holds them.
    int shown_rows(std::span<const uint8_t> video) const;
    // `pc_row` of the PC's screen, at `row` of `out`.
    void mend_wide_halves(std::span<const uint8_t> video, int pc_row, int row, Frame& out) const;

    int rows_ = 25, columns_ = 80;
    PcWindow window_;
    std::array<PcCell, kPcColumns * kPcMaxRows> copied_;
    std::vector<FrameCell> program_cells_;
};

} // namespace terminal
