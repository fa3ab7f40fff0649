/*
 * Checks LengthString, a string of fixed capacity stored as one length byte followed by its
 * characters. Text that is too long is cut on assignment and refused by push_back. Because the
 * layout has no padding, the tests copy objects to and from raw bytes, including a length byte
 * larger than the capacity.
 */
#include "dictionary/length_string.h"

#include <gtest/gtest.h>

#include <cstring>

namespace dictionary {
namespace {

static_assert(sizeof(LengthString<10>) == 11, "length byte and characters, nothing else");
static_assert(sizeof(LengthString<255>) == 256);

TEST(LengthString, AssignmentCutsToCapacity) {
    LengthString<10> s;
    s.assign("Commentary words");
    EXPECT_EQ(s.length(), 10u);
    EXPECT_EQ(std::memcmp(s.data(), "Commentary", 10), 0);
    s.assign("ok");
    EXPECT_EQ(s.length(), 2u);
}

TEST(LengthString, AssignFromLargerStringCuts) {
    LengthString<40> word;
    word.assign("abcdefgh");
    LengthString<4> key;
    // Source and target have different capacities; the smaller one decides, so "abcdefgh" becomes
    // "abcd".
    key.assign(word);
    EXPECT_EQ(key.length(), 4u);
    EXPECT_EQ(key[3], 'd');
}

TEST(LengthString, LayoutIsLengthByteThenCharacters) {
    LengthString<10> s;
    s.assign("abc");
    uint8_t raw[sizeof s];
    std::memcpy(raw, &s, sizeof s);
    EXPECT_EQ(raw[0], 3);
    EXPECT_EQ(raw[1], 'a');
    EXPECT_EQ(raw[3], 'c');
}

TEST(LengthString, LengthByteAboveCapacityFromAFileIsHeldToIt) {
    uint8_t raw[11] = {200, 'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 'i', 'j'};
    LengthString<10> s;
    std::memcpy(&s, raw, sizeof raw);
    // The stored byte says 200, but length() must answer 10. push_back then sees a full string,
    // and copying into a larger one takes 10 characters, not 40.
    EXPECT_EQ(s.length(), 10u);
    EXPECT_FALSE(s.push_back('k'));
    LengthString<40> copy;
    copy.assign(s);
    EXPECT_EQ(copy.length(), 10u);
}

TEST(LengthString, PushBackStopsAtCapacity) {
    LengthString<2> s;
    EXPECT_TRUE(s.push_back('a'));
    EXPECT_TRUE(s.push_back('b'));
    EXPECT_FALSE(s.push_back('c'));
    EXPECT_EQ(s.length(), 2u);
}

TEST(LengthString, EqualityComparesLengthAndBytes) {
    LengthString<10> a, b;
    a.assign("cat");
    b.assign("cat");
    EXPECT_TRUE(a == b);
    b.assign("Cat");
    EXPECT_FALSE(a == b);
    // "ca" matches the first two bytes of "cat", so only the length tells them apart.
    b.assign("ca");
    EXPECT_FALSE(a == b);
}

} // namespace
} // namespace dictionary
