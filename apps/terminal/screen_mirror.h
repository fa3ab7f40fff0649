// The one state of the screen, where the program's screen meets the PC's: the program's cells, read
// where the emulator keeps them; the PC's video memory, written in place, its part under the PC's
// screen copied from them; and one record of what changed (`ScreenChanges`), which the emulator's
// grid marks as the program writes. It is the picture that the renderer draws, a row at a time.
//
// Video memory is what the PC and ZANT see and change. For each of its cells the mirror knows what
// it holds (what the mirror copied there, or what it found the PC had put there) and whether that
// is the program's cell. Where it is, the user's terminal shows the program's own cell (its
// colours, underline and the characters CP866 lacks), and elsewhere (ZANT's window) the PC's cell
// with the screen font's glyph and the attribute's colours. Outside the PC's screen the terminal
// always shows the program's own cells.
#pragma once

#include "apps/terminal/cell_convert.h"
#include "apps/terminal/child_screen.h"
#include "apps/terminal/frame.h"
#include "apps/terminal/pc_window.h"
#include "apps/terminal/screen_changes.h"

#include <array>
#include <cstdint>
#include <span>

namespace terminal {

// The PC's largest text screen, 80 columns of two bytes (character, attribute), as at B800:0000.
constexpr int kVideoBytes = kPcColumns * kPcMaxRows * 2;

class ScreenMirror final : public Picture {
  public:
    // The program's screen, whose changes are recorded here from now on: all of it is to be
    // copied and drawn.
    explicit ScreenMirror(ChildScreen& screen);
    ~ScreenMirror();
    ScreenMirror(const ScreenMirror&) = delete;
    ScreenMirror& operator=(const ScreenMirror&) = delete;

    const PcWindow& window() const { return window_; }
    const ScreenChanges& changes() const { return changes_; }

    // Whether the PC's screen is to be placed at `window`: it lies elsewhere, or it was never
    // placed, or the program's screen has had other rows since.
    bool needs_place(const PcWindow& window) const;
    // Puts the PC's screen at `window` and copies all of it from the program's screen; the PC's
    // rows that stand for no row of the program's screen are blank. `video` is the PC's video
    // memory (its cells, row after row), written in place.
    void place(PcWindow window, std::span<uint8_t> video);
    // Moves the PC's screen to `window` of the same rows, video memory and all, copying nothing.
    void move(PcWindow window);
    // Copies the rows the program changed since the last copy into `video`; with no `video`
    // (while a pop-up owns it) they wait for a copy that has it.
    void copy(std::span<uint8_t> video);
    // Notes what the PC changed in `video` since the mirror last looked or wrote there, and the
    // cursor that the picture shows.
    void look(std::span<const uint8_t> video, CursorState cursor);
    // The picture shows the program's cells alone, whatever the PC put in video memory.
    void show_program_alone();

    // Whether the picture changed since it was last drawn; `drawn` says that it has been.
    bool changed() const { return changes_.picture_changed(); }
    void drawn() { changes_.drawn(); }

    int rows() const override { return screen_.rows(); }
    int columns() const override { return screen_.columns(); }
    CursorState cursor() const override { return cursor_; }
    bool row_changed(int row) const override { return changes_.undrawn(row); }
    void compose_row(int row, std::span<FrameCell> out) const override;
    // The picture's rows from `top` on, as many as `out` has (of the picture's columns): a
    // pop-up over a large screen needs no frame of the whole, which costs its memory's first
    // touch.
    void compose_rows(int top, Frame& out) const;

  private:
    // The PC's rows shown on the program's screen (none while it does not lie whole on it, as
    // after a resize until it is placed again), and of them those that `video` holds.
    int shown_rows() const;
    int shown_rows(std::span<const uint8_t> video) const;
    // The program's cell as the PC holds it.
    PcCell pc_cell_at(int row, int column) const;
    // Row `pc_row` of the PC's screen from the program's, into `video`.
    void copy_row(int pc_row, std::span<uint8_t> video);
    // The rows of the picture that the PC's screen covers, to be drawn.
    void window_changed();
    // The PC's row `pc_row`, composed in `out`: a wide character shows whole or not at all.
    void mend_wide_halves(int pc_row, std::span<FrameCell> out) const;

    static constexpr int kPcCells = kPcColumns * kPcMaxRows;

    ChildScreen& screen_;
    ScreenChanges changes_;
    PcWindow window_;
    bool placed_ = false;
    int placed_rows_ = 0; // the program's rows when the PC's screen was placed
    // Each cell of the PC's screen as video memory holds it, and whether that is the program's.
    std::array<PcCell, kPcCells> held_;
    std::array<bool, kPcCells> programs_;
    CursorState cursor_;
};

} // namespace terminal
