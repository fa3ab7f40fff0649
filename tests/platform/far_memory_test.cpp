// The PC's memory as far addresses reach it: a fill, like the copies, wraps its offset within the
// segment and its linear address at 1 MiB, and touches nothing else.
#include "platform/sim/far_memory.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

using platform::FarAddress;
using platform::sim::Memory;

constexpr uint8_t kFill = 0xAA;

TEST(Memory, FillWrapsWithinTheSegmentAsTheCopiesDo) {
    const struct {
        FarAddress at;
        uint32_t count;
        uint32_t untouched; // linear: where a fill going on past the segment would write next
    } cases[] = {
        {{0xFFFC, 0x9000}, 8, 0xA0000},  // across the end of the segment
        {{0xFFF8, 0xFFFF}, 16, 0x0FFF0}, // across the end of the segment at the top of memory
        {{0x0010, 0xFFFF},
         4,
         0x00004}, // past 1 MiB, where the linear address wraps to 0; just past
        {{0x1234, 0x2000}, 3, 0x21237}, // within the segment; just past
    };
    for (const auto& c : cases) {
        Memory filled;
        Memory copied;
        filled.fill(c.at, kFill, c.count);
        std::vector<uint8_t> bytes(c.count, kFill);
        copied.copy_in(c.at, bytes.data(), c.count);
        for (uint16_t i = 0; i < c.count; ++i)
            EXPECT_EQ(filled.byte(c.at.plus(i)), kFill) << c.at.segment << ':' << c.at.offset;
        EXPECT_EQ(*filled.at(c.untouched), 0) << c.at.segment << ':' << c.at.offset;
        EXPECT_EQ(std::memcmp(filled.base(), copied.base(), Memory::kSize), 0)
            << c.at.segment << ':' << c.at.offset;
    }
}

} // namespace
