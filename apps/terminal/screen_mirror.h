// The program's screen copied into the PC's video memory, and the picture composed back from it.
//
// Video memory is what the PC and ZANT see and change. For each cell zant remembers what it copied
// there; where video memory still holds exactly that, the user's terminal shows the program's own
// cell (its colours, underline and the characters CP866 lacks), and elsewhere (ZANT's window) the
// PC's cell with the screen font's glyph and the attribute's colours.
#pragma once

#include "apps/terminal/cell_convert.h"
#include "apps/terminal/child_screen.h"
#include "apps/terminal/frame.h"

#include <array>
#include <cstdint>

namespace terminal {

// 80x25 cells of two bytes (character, attribute), as at B800:0000.
constexpr int kVideoBytes = kScreenCells * 2;

class ScreenMirror {
  public:
    ScreenMirror();

    // Copies the cells of `area` from the program's screen into `video`.
    void copy(const ChildScreen& screen, ScreenRect area, uint8_t* video);
    // The picture of `video` with `cursor`.
    void compose(const uint8_t* video, CursorState cursor, Frame& out) const;

  private:
    std::array<PcCell, kScreenCells> copied_;
    std::array<FrameCell, kScreenCells> program_cells_;
};

} // namespace terminal
