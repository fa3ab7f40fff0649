/*
 * Checks that spaced_title puts a space in front first, and one behind only while the string's
 * capacity has room.
 */
#include "builder/command_line.h"

#include <gtest/gtest.h>

#include <string>

namespace builder {
namespace {

// N is the capacity of both the given text and the title: with 10, eight characters leave room for
// exactly two spaces.
template <size_t N> std::string spaced(const std::string& text) {
    dictionary::LengthString<N> given;
    given.assign(text.c_str());
    dictionary::LengthString<N> title = spaced_title(given);
    return std::string(reinterpret_cast<const char*>(title.data()), title.length());
}

TEST(SpacedTitle, SpaceInFrontThenBehindWithinTheLimit) {
    EXPECT_EQ(spaced<10>("Word"), " Word ");
    EXPECT_EQ(spaced<10>("123456789"), " 123456789") << "9 characters: no room behind";
    EXPECT_EQ(spaced<10>("1234567890"), " 123456789") << "at the limit: loses its last";
    EXPECT_EQ(spaced<10>("12345678"), " 12345678 ");
    EXPECT_EQ(spaced<15>("12345678901234"), " 12345678901234");
    EXPECT_EQ(spaced<10>(""), "  ");
}

} // namespace
} // namespace builder
