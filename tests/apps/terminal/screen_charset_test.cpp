/*
 * Checks the mapping between Unicode and the CP866 bytes of a PC text screen in both directions,
 * and the UTF-8 encoder beside it. A character without a byte of its own gets a look-alike or '?',
 * so the way from Unicode to bytes loses information, while the way from a byte to its glyph and
 * back must not.
 */
#include "apps/terminal/screen_charset.h"

#include <gtest/gtest.h>

namespace terminal {
namespace {

// Heavy lines and rounded corners fall back to the light ones: 0x2501 gives 0xC4 and 0x256D gives
// 0xDA. Control codes become spaces.
TEST(ScreenCharset, UnicodeToTheCp866ByteOnScreen) {
    const struct {
        uint32_t code_point;
        uint8_t byte;
    } cases[] = {
        {'A', 0x41},    {'~', 0x7E},    {0x0416, 0x86}, {0x044F, 0xEF}, {0x0401, 0xF0},
        {0x0451, 0xF1}, {0x2550, 0xCD}, {0x2554, 0xC9}, {0x255B, 0xBE}, {0x2502, 0xB3},
        {0x250C, 0xDA}, {0x253C, 0xC5}, {0x2591, 0xB0}, {0x2588, 0xDB}, {0x2191, 0x18},
        {0x2193, 0x19}, {0x2192, 0x1A}, {0x2190, 0x1B}, {0x2302, 0x7F}, {0x00A0, 0xFF},
        {0x2116, 0xFC}, {0x2501, 0xC4}, {0x2503, 0xB3}, {0x256D, 0xDA}, {0x2570, 0xC0},
        {0x2014, '-'},  {0x201C, '"'},  {0x20AC, '?'},  {0x4E00, '?'},  {0x0000, ' '},
        {0x0007, ' '},  {0x001B, ' '},  {0x007F, ' '},
    };
    for (const auto& c : cases)
        EXPECT_EQ(screen_byte_of(c.code_point), c.byte) << std::hex << c.code_point;
}

TEST(ScreenCharset, EveryByteComesBackFromItsGlyph) {
    // Byte 0 stands outside the round trip: it shows as a space, which maps back to 0x20.
    EXPECT_EQ(screen_char_of(0), uint32_t(' '));
    // An int counter, since a uint8_t would wrap before reaching 256 and the loop would not end.
    for (int b = 1; b < 256; ++b)
        EXPECT_EQ(screen_byte_of(screen_char_of(uint8_t(b))), b) << b;
}

TEST(ScreenCharset, Utf8OfEachLength) {
    const struct {
        uint32_t code_point;
        const char* utf8;
    } cases[] = {
        {0x41, "A"},
        {0x0416, "\xD0\x96"},
        {0x2550, "\xE2\x95\x90"},
        {0x1F600, "\xF0\x9F\x98\x80"},
    };
    for (const auto& c : cases) {
        std::string out;
        append_utf8(out, c.code_point);
        EXPECT_EQ(out, c.utf8);
    }
}

} // namespace
} // namespace terminal
