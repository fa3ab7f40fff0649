#include "apps/terminal/line_encoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace terminal {
namespace {

// Each cell's character, then the line's end: enough to tell lines and their order apart.
void characters(const VTermScreenCell* cells, size_t size, std::string& out) {
    for (size_t i = 0; i < size; ++i)
        out += char(cells[i].chars[0]);
    out += '|';
}

std::vector<VTermScreenCell> line_of(const std::string& text) {
    std::vector<VTermScreenCell> cells(text.size());
    for (size_t i = 0; i < text.size(); ++i)
        cells[i].chars[0] = uint32_t(text[i]);
    return cells;
}

// Lines of many widths, in takes of a few lines and of several batches: each take gives every
// line added since the last, encoded in order, each where `starts` says.
TEST(LineEncoder, GivesEveryLineAddedInOrderAtEachTake) {
    LineEncoder encoder(&characters);
    std::string bytes = "before";
    std::vector<size_t> starts;
    size_t taken = 0;
    // Lines of 4 to 10 cells: about one batch, then several.
    for (size_t take : {size_t(1), LineEncoder::kBatchCells / 7, LineEncoder::kBatchCells / 2 + 5,
                        size_t(0), size_t(2)}) {
        std::vector<std::string> lines;
        for (size_t i = 0; i < take; ++i) {
            lines.push_back(std::string(4 + (taken + i) % 7, char('a' + (taken + i) % 26)));
            std::vector<VTermScreenCell> cells = line_of(lines.back());
            encoder.add(cells.data(), int(cells.size()));
        }
        EXPECT_EQ(encoder.count(), take);
        size_t first = starts.size();
        encoder.take(bytes, starts);
        EXPECT_EQ(encoder.count(), 0u);
        ASSERT_EQ(starts.size() - first, take);
        for (size_t i = 0; i < take; ++i)
            EXPECT_EQ(bytes.substr(starts[first + i], lines[i].size() + 1), lines[i] + "|");
        if (take > 0) {
            EXPECT_EQ(bytes.size(), starts.back() + lines.back().size() + 1);
        }
        taken += take;
    }
    EXPECT_EQ(bytes.substr(0, 6), "before");
}

} // namespace
} // namespace terminal
