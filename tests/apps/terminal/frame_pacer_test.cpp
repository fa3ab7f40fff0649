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

TEST(FramePacer, OutputAfterAPauseIsShownAtOnce) {
    FramePacer p;
    p.output_came(1000);
    p.sent(1000);
    p.output_came(1002); // sustained: waits for the interval
    EXPECT_FALSE(p.due(1003));
    p.sent(1016);
    p.output_came(1016 + kOutputPauseMs + 1); // after a pause
    EXPECT_TRUE(p.due(1016 + kOutputPauseMs + 1));
}

TEST(FramePacer, AfterAKeyPicturesFollowTheOutputClosely) {
    FramePacer p;
    long long t = 5000;
    for (; t < 5100; ++t) { // sustained output: paced
        p.output_came(t);
        if (p.due(t)) p.sent(t);
    }
    p.key_typed(t);
    int sent = 0;
    for (long long end = t + kKeyWindowMs; t < end; ++t) {
        p.output_came(t);
        if (p.due(t)) {
            p.sent(t);
            ++sent;
        }
    }
    EXPECT_EQ(sent, kKeyWindowMs / kKeyFrameIntervalMs);
    p.output_came(t); // the window has passed: paced again
    p.sent(t);
    EXPECT_FALSE(p.due(t + 1));
    EXPECT_EQ(p.next_ms(), t + kFrameIntervalMs);
}

} // namespace
} // namespace terminal
