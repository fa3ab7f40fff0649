// The program's cells, kept by zant from libvterm's state layer (its screen layer is not used):
// each row is a line of its own, so that a scroll moves rows, not cells, and a line that scrolls
// off the top is handed on as it stands. What it keeps matches what libvterm's screen layer would
// show cell for cell: the pen a glyph or an erase writes with, wide characters (the right half
// marked kWideContinuation), double-width lines, protected cells (DECSCA), the alternate screen,
// the reverse screen (DECSCNM), and a resize that keeps the cursor's row on the screen.
#pragma once

#include "apps/terminal/screen_changes.h"

#include <cstdint>
#include <functional>
#include <vector>
#include <vterm.h>

namespace terminal {

class ScreenGrid {
  public:
    // `state` gives each row's line attributes for what is erased.
    ScreenGrid(const VTermState* state, int rows, int columns);

    int rows() const { return rows_; }
    int columns() const { return columns_; }

    // Called with each line that scrolls off the top of the normal screen, before it moves.
    using LineSink = std::function<void(const VTermScreenCell* cells, int columns)>;
    void on_scrolled_off(LineSink sink) { scrolled_off_ = std::move(sink); }
    bool has_sink() const { return bool(scrolled_off_); }

    // The cell as libvterm's screen gives it: width 2 for the left half of a wide character.
    void cell(int row, int column, VTermScreenCell& out) const;
    // Gives row `row` to the line sink, as if it scrolled off.
    void give_row(int row);
    // A character and an erased cell as the pen writes them now on a plain line.
    VTermScreenCell pen_glyph(uint32_t character) const;
    VTermScreenCell pen_blank() const;
    bool alternate() const { return alternate_; }
    bool reverse() const { return reverse_; }

    // The rows it changes are marked in `changes` (none when null).
    void report_changes_to(ScreenChanges* changes) { changes_ = changes; }
    void damage_all();

    // libvterm's state callbacks.
    void put(const VTermGlyphInfo& info, VTermPos pos);
    void scroll(VTermRect rect, int downward, int rightward);
    void erase(VTermRect rect, bool selective);
    bool set_pen(VTermAttr attr, const VTermValue& value);
    void set_line_info(int row, const VTermLineInfo& now, const VTermLineInfo& before);
    // The terminal's new size; `cursor` is where the cursor stands, `delta` how far it moves.
    void resize(int rows, int columns, VTermPos cursor, VTermPos& delta);
    void use_alternate(bool on);
    void set_reverse(bool on);

  private:
    struct Line {
        std::vector<VTermScreenCell> cells;
        std::vector<uint8_t> guarded; // protected against a selective erase (DECSCA)
    };
    // The lines, and which of them each row of the screen shows: a scroll rotates only the order.
    struct Buffer {
        std::vector<Line> lines;
        std::vector<uint32_t> order;
        Line& operator[](size_t row) { return lines[order[row]]; }
        const Line& operator[](size_t row) const { return lines[order[row]]; }
    };

    Line& line(int row) { return (*buffer_)[size_t(row)]; }
    const Line& line(int row) const { return (*buffer_)[size_t(row)]; }
    Line blank_line(int columns) const;
    VTermScreenCell erased(int row) const;
    void erase_cells(VTermRect rect, bool selective);
    void move_cells(VTermRect dest, VTermRect src);
    void add_damage(const VTermRect& rect);
    // A glyph's row, on the screen: most often marked already (the record's own fast path).
    void damage_row(int row) {
        if (changes_) changes_->program_changed(row, row + 1);
    }
    void forget_put_row() { put_row_ = -1; }
    void resize_buffer(Buffer& buffer, int rows, int columns);
    // Its lines in the screen's order, as many as `rows`.
    void set_rows(Buffer& buffer, int rows, int columns) const;

    const VTermState* state_;
    int rows_, columns_;
    Buffer primary_, alternate_buffer_;
    Buffer* buffer_ = &primary_;
    bool alternate_ = false;
    bool reverse_ = false;
    VTermScreenCell pen_{};
    // The row the last glyph went to, and its cells: the next glyph mostly goes to the same row.
    // Forgotten whenever the rows move or their cells are reallocated.
    int put_row_ = -1;
    VTermScreenCell* put_cells_ = nullptr;
    uint8_t* put_guarded_ = nullptr;
    ScreenChanges* changes_ = nullptr;
    LineSink scrolled_off_;
    std::vector<VTermScreenCell> given_; // a line for the sink
};

} // namespace terminal
