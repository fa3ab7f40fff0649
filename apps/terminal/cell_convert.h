// A cell of the program's screen as the PC holds it in video memory (a CP866 character and an
// attribute byte) and as the user's terminal shows it.
#pragma once

#include "apps/terminal/child_screen.h"
#include "apps/terminal/frame.h"

#include <cstdint>

namespace terminal {

// Character in the low byte, attribute in the high byte, as a video memory word.
struct PcCell {
    uint8_t character = ' ';
    uint8_t attribute = 0x07;
    friend bool operator==(const PcCell&, const PcCell&) = default;
};

// The right half of a wide character: a cell of its own on the PC.
constexpr uint32_t kWideContinuation = 0xFFFFFFFF;

bool is_wide_continuation(const VTermScreenCell& cell);
// Not for the right half of a wide character, whose style the emulator does not give: that is
// `pc_continuation_of` its left half.
PcCell pc_cell_of(const VTermScreenCell& cell, const ChildScreen& screen);
PcCell pc_continuation_of(PcCell left_half);
FrameCell frame_cell_of(const VTermScreenCell& cell);
// How the PC shows a video memory cell: the screen font's glyph, the attribute's colours.
FrameCell frame_cell_of(PcCell cell);

} // namespace terminal
