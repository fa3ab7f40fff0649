// A session's steps: a session whose foreground program ends before every step has run fails,
// naming the first step left, so that a check that was never reached cannot pass.
#include "apps/script/session.h"

#include <gtest/gtest.h>

namespace {

constexpr uint16_t kEscKeyWord = 0x011B;

TEST(Session, FailsNamingTheFirstStepLeftWhenTheProgramEndsEarly) {
    script::Session session{platform::sim::MachineConfig{}};
    session.foreground().quit_key = kEscKeyWord;
    bool checked_before = false;
    bool checked_after = false;
    session.then([&] { checked_before = true; });
    session.key("Esc");
    session.then([&] { checked_after = true; });
    session.wait(3);
    try {
        session.run();
        ADD_FAILURE() << "the session ended as if every step had run";
    } catch (const script::StepsLeft& left) {
        EXPECT_EQ(left.first_step(), 2u);
        EXPECT_STREQ(left.what(),
                     "the foreground program ended before step 3 (check) ran (2 of 4 steps left)");
    }
    EXPECT_TRUE(checked_before);
    EXPECT_FALSE(checked_after);
}

TEST(Session, EndsQuietlyWhenEveryStepHasRun) {
    script::Session session{platform::sim::MachineConfig{}};
    session.key("Alt-x");
    session.type("ab");
    std::string received;
    session.then([&] { received = session.foreground_program()->characters(); });
    EXPECT_NO_THROW(session.run());
    EXPECT_EQ(received, "ab");
}

} // namespace
