// What changed on the program's screen since it was last copied into the PC's video memory, and in
// the picture since it was last drawn on the user's terminal: one record of rows, each row marked
// with what is still to be done for it, and whether the cursor moved. The program's grid marks the
// rows it writes (to be copied and drawn); the rows that the PC changed in video memory, or that
// the PC's screen left or came to, are to be drawn only.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace terminal {

class ScreenChanges {
  public:
    // Rows `top` to `bottom` (exclusive).
    struct Rows {
        int top = 0, bottom = 0;
        bool empty() const { return top >= bottom; }
    };

    // The program wrote rows [top, bottom): they are to be copied and drawn.
    void program_changed(int top, int bottom) {
        // Most writes fall on a row marked already: a line's characters, one after another.
        if (bottom == top + 1 && size_t(top) < rows_.size() && rows_[size_t(top)] == kBoth) return;
        grow(bottom);
        std::memset(rows_.data() + top, kBoth, size_t(bottom - top));
        add(uncopied_, top, bottom);
        add(undrawn_, top, bottom);
    }
    // Every row of a screen that now has `rows` rows.
    void all_changed(int rows) {
        rows_.assign(size_t(rows), 0);
        uncopied_ = undrawn_ = {};
        program_changed(0, rows);
        cursor_moved_ = true;
    }
    // Rows [top, bottom) of the picture changed otherwise: they are to be drawn.
    void picture_changed(int top, int bottom) {
        grow(bottom);
        for (int row = top; row < bottom; ++row)
            rows_[size_t(row)] |= kUndrawn;
        add(undrawn_, top, bottom);
    }
    void cursor_moved() { cursor_moved_ = true; }

    bool uncopied(int row) const { return has(row, kUncopied); }
    bool undrawn(int row) const { return has(row, kUndrawn); }
    // The rows within which all that is to be copied, or drawn, lies.
    Rows uncopied_rows() const { return uncopied_; }
    Rows undrawn_rows() const { return undrawn_; }
    bool picture_changed() const { return !undrawn_.empty() || cursor_moved_; }

    // Everything marked has been copied, or drawn.
    void copied() { clear(uncopied_, kUncopied); }
    void drawn() {
        clear(undrawn_, kUndrawn);
        cursor_moved_ = false;
    }

  private:
    static constexpr uint8_t kUncopied = 1, kUndrawn = 2, kBoth = kUncopied | kUndrawn;

    bool has(int row, uint8_t mark) const {
        return row >= 0 && size_t(row) < rows_.size() && (rows_[size_t(row)] & mark);
    }
    void grow(int rows) {
        if (size_t(rows) > rows_.size()) rows_.resize(size_t(rows), 0);
    }
    static void add(Rows& to, int top, int bottom) {
        if (top >= bottom) return;
        to = to.empty() ? Rows{top, bottom}
                        : Rows{std::min(to.top, top), std::max(to.bottom, bottom)};
    }
    void clear(Rows& rows, uint8_t mark) {
        for (int row = rows.top; row < rows.bottom; ++row)
            rows_[size_t(row)] &= uint8_t(~mark);
        rows = {};
    }

    std::vector<uint8_t> rows_;
    Rows uncopied_, undrawn_;
    bool cursor_moved_ = false;
};

} // namespace terminal
