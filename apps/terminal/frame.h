// Pictures of the user's terminal as zant draws them: each cell's characters and style, and the
// cursor; a whole one (`Frame`), or one given a row at a time (`Picture`).
#pragma once

#include "apps/terminal/child_screen.h"

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace terminal {

// A colour: the terminal's default, one of its 256 indexed colours, or RGB.
namespace colour {
constexpr uint32_t kKindMask = 0xFF000000;
constexpr uint32_t kDefault = 0x00000000;
constexpr uint32_t kIndexed = 0x01000000;
constexpr uint32_t kRgb = 0x02000000;
constexpr uint32_t indexed(uint8_t index) {
    return kIndexed | index;
}
constexpr uint32_t rgb(uint8_t r, uint8_t g, uint8_t b) {
    return kRgb | (uint32_t(r) << 16) | (uint32_t(g) << 8) | b;
}
} // namespace colour

namespace mark {
constexpr uint16_t kBold = 0x001;
constexpr uint16_t kUnderline = 0x002;
constexpr uint16_t kItalic = 0x004;
constexpr uint16_t kBlink = 0x008;
constexpr uint16_t kReverse = 0x010;
constexpr uint16_t kStrike = 0x020;
constexpr uint16_t kFaint = 0x040;
constexpr uint16_t kConceal = 0x080;
constexpr uint16_t kDoubleUnderline = 0x100;
constexpr uint16_t kCurlyUnderline = 0x200;
} // namespace mark

struct CellStyle {
    uint32_t foreground = colour::kDefault;
    uint32_t background = colour::kDefault;
    uint16_t marks = 0;
    friend bool operator==(const CellStyle&, const CellStyle&) = default;
};

// Width 1: an ordinary cell; 2: the left half of a wide character; 0: the right half.
struct FrameCell {
    static constexpr int kMaxChars = 6;
    std::array<uint32_t, kMaxChars> chars{' ', 0, 0, 0, 0, 0};
    uint8_t width = 1;
    CellStyle style;
    friend bool operator==(const FrameCell&, const FrameCell&) = default;
};

struct Frame {
    explicit Frame(int rows = 25, int columns = 80)
        : rows(rows), columns(columns), cells(size_t(rows * columns)) {}

    int rows;
    int columns;
    std::vector<FrameCell> cells;
    CursorState cursor;

    FrameCell& at(int row, int column) { return cells[size_t(row * columns + column)]; }
    const FrameCell& at(int row, int column) const { return cells[size_t(row * columns + column)]; }
};

// A picture composed a row at a time, which knows the rows that may differ from the picture drawn
// before: only those need be composed.
class Picture {
  public:
    virtual int rows() const = 0;
    virtual int columns() const = 0;
    virtual CursorState cursor() const = 0;
    virtual bool row_changed(int row) const = 0;
    // Row `row`, as many cells as the picture has columns.
    virtual void compose_row(int row, std::span<FrameCell> out) const = 0;

  protected:
    ~Picture() = default;
};

} // namespace terminal
