// Draws frames on the user's terminal: only the cells that differ from the frame drawn before, with
// the fewest cursor moves and style changes, in one piece of output per frame.
#pragma once

#include "apps/terminal/frame.h"

#include <string>

namespace terminal {

class ScreenRenderer {
  public:
    // The bytes that turn the terminal's picture (the last frame drawn) into `next`. The first
    // call, and the first after `invalidate`, clears the terminal and draws everything.
    std::string draw(const Frame& next);
    // The terminal's picture is unknown (it was cleared, resized or covered by a message).
    void invalidate() { valid_ = false; }

  private:
    void mark_changes(const Frame& next);
    void move_to(std::string& out, int row, int column);
    void set_style(std::string& out, const CellStyle& style);
    void put_cell(std::string& out, const FrameCell& cell);
    void place_cursor(std::string& out, const CursorState& cursor);

    Frame drawn_;
    bool valid_ = false;
    std::array<bool, kScreenCells> changed_{};
    // Where the terminal's cursor stands and which style it writes with, while drawing; row -1:
    // unknown.
    int row_ = -1, column_ = -1;
    CellStyle style_;
    bool style_known_ = false;
    bool cursor_shown_ = false;
};

// The SGR sequence that sets `style` from scratch.
std::string sgr_of(const CellStyle& style);

} // namespace terminal
