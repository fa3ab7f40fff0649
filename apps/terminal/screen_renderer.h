// Draws pictures on the user's terminal, on its normal screen: only the cells that differ from the
// picture drawn before (the one picture kept, of what the terminal shows), with the fewest cursor
// moves and style changes, in one piece of output per picture. Of a picture only the rows that it
// says may have changed are composed, into one row, and compared. The lines that scroll off the
// top of the program's screen are scrolled off the top of the terminal's screen too, in order, so
// that they reach the terminal's own scrollback.
#pragma once

#include "apps/terminal/frame.h"
#include "apps/terminal/line_encoder.h"

#include <string>
#include <vector>

namespace terminal {

class ScreenRenderer {
  public:
    // The bytes that push what the terminal's screen of `rows` x `columns` shows into its
    // scrollback and leave it blank, taken as the picture drawn.
    std::string take_over(int rows, int columns);
    // A line that scrolled off the top of the program's screen since the last frame. While it
    // may be the next top row of the last frame it is compared with that row; after that it is
    // only handed to the line encoder.
    void scrolled_off(const VTermScreenCell* cells, int columns);
    // The bytes that scroll the lines given since into the scrollback and turn the terminal's
    // picture (the last one drawn) into `next`: its rows that may have changed, and every row
    // once the lines scrolled have moved the terminal's. The first call, and the first after
    // `invalidate`, draws every cell.
    std::string draw(const Picture& next);
    // A whole frame, every row compared.
    std::string draw(const Frame& next);
    // The terminal's picture is unknown (it was resized or covered by a message).
    void invalidate() { valid_ = false; }
    bool valid() const { return valid_; }
    // The bytes that leave the terminal as a program would at its end: default colours, the
    // cursor shown where `cursor` is.
    std::string leave(const CursorState& cursor);

  private:
    bool may_still_show() const;
    // A line scrolled off while `may_still_show`: the terminal's top row still, or encoded.
    void scrolled_off_shown(const std::vector<FrameCell>& line);
    // Whether lines were scrolled, moving the picture drawn.
    bool scroll_lines(std::string& out);
    void scroll_up(std::string& out, int count);
    // Draws `next_row_` over row `row` of the picture drawn: every cell when `all`. `any`: a cell
    // has been written.
    void draw_row(std::string& out, int row, bool all, bool& any);
    void move_to(std::string& out, int row, int column);
    void set_style(std::string& out, const CellStyle& style);
    void put_cell(std::string& out, const FrameCell& cell);
    void place_cursor(std::string& out, const CursorState& cursor);
    // A line of the emulator's cells as it is written at the start of a row.
    static void encode_cells(const VTermScreenCell* cells, size_t size, std::string& out);

    Frame drawn_;
    bool valid_ = false;
    std::vector<FrameCell> next_row_; // the row of the next picture being drawn
    // Lines scrolled off since the last frame: the first `scrolled_shown_` are the top rows of the
    // last frame, still on the terminal's screen; the rest follow in `scrolled_bytes_`, encoded,
    // each starting where `scrolled_starts_` says, and after them those given as the emulator's
    // cells, which `unseen_` encodes.
    int scrolled_shown_ = 0;
    std::string scrolled_bytes_;
    std::vector<size_t> scrolled_starts_;
    std::vector<FrameCell> shown_line_; // a line scrolled off, as frame cells to compare
    LineEncoder unseen_{&encode_cells};
    // Where the terminal's cursor stands and which style it writes with, while drawing; row -1:
    // unknown.
    int row_ = -1, column_ = -1;
    CellStyle style_;
    bool style_known_ = false;
    bool cursor_shown_ = false;
};

// The SGR sequence that sets `style` from scratch, appended to `out` or on its own.
void append_sgr(std::string& out, const CellStyle& style);
std::string sgr_of(const CellStyle& style);

} // namespace terminal
