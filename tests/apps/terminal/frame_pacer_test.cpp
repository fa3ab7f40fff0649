#include "apps/terminal/frame_pacer.h"

#include <gtest/gtest.h>

namespace terminal {
namespace {

TEST(FramePacer, NoPictureSoonerThanAFrameIntervalAfterTheLastSent) {
    FramePacer p;
    EXPECT_TRUE(p.due(0)); // the first picture goes at once
    p.sent(1000);
    for (long long t = 1000; t < 1000 + kFrameIntervalMs; ++t)
        EXPECT_FALSE(p.due(t)) << t;
    EXPECT_EQ(p.next_ms(), 1000 + kFrameIntervalMs);
    EXPECT_TRUE(p.due(1000 + kFrameIntervalMs)); // a change waiting meanwhile goes now
    EXPECT_TRUE(p.due(5000));
}

TEST(FramePacer, PicturesSentWhenDueMakeAtMostSixtyTwoASecond) {
    FramePacer p;
    int sent = 0;
    for (long long t = 0; t < 1000; ++t) { // a change every millisecond for a second
        if (p.due(t)) {
            p.sent(t);
            ++sent;
        }
    }
    EXPECT_EQ(sent, (1000 + kFrameIntervalMs - 1) / kFrameIntervalMs);
    EXPECT_LE(sent, 63);
}

TEST(FramePacer, ALookThatSentNothingDoesNotHoldTheNextPicture) {
    FramePacer p;
    p.sent(100);
    EXPECT_TRUE(p.due(200)); // looked at 200, nothing to send: `sent` not called
    EXPECT_TRUE(p.due(201)); // the echo that arrives a moment later goes at once
}

} // namespace
} // namespace terminal
