/*
 * Checks the CP866 table and the conversions built on it, in both directions. The printable range
 * is compared with the system's iconv, and the control bytes with the glyphs a screen shows for
 * them. The table is then run backwards through from_unicode, which must give each byte back. The
 * last tests cover UTF-8 input, converted by the compiler and at run time, with the bytes that
 * must be refused.
 */
#include "dictionary/cp866.h"

#include <gtest/gtest.h>

#include <iconv.h>

#include <string>

namespace dictionary::cp866 {
namespace {

// The system's own iconv is an independent source for the printable half of the code page.
uint32_t iconv_code_point(uint8_t byte) {
    // Naming the byte order keeps iconv from putting a byte order mark before the character, so
    // four bytes of output are enough.
    iconv_t cd = iconv_open("UTF-32LE", "CP866");
    EXPECT_NE(cd, iconv_t(-1));
    char in = char(byte);
    uint8_t out[4] = {};
    char* in_ptr = &in;
    char* out_ptr = reinterpret_cast<char*>(out);
    size_t in_left = 1, out_left = 4;
    size_t done = iconv(cd, &in_ptr, &in_left, &out_ptr, &out_left);
    iconv_close(cd);
    // This value is no Unicode character, so a byte iconv cannot convert fails the comparison with
    // the table.
    if (done == size_t(-1)) return 0xFFFFFFFF;
    // The lowest byte comes first. The top byte is widened to unsigned before the shift, so it
    // cannot run into the sign bit of an int.
    return out[0] | (out[1] << 8) | (out[2] << 16) | (uint32_t(out[3]) << 24);
}

TEST(Cp866Table, AgreesWithTheSystemConverterFromSpaceUp) {
    // Below the space the two sources differ by design: the table holds screen glyphs, iconv gives
    // control characters.
    for (unsigned byte = 0x20; byte < 0x100; ++byte) {
        if (byte == 0x7F) continue; // the screen glyph, not the control character
        EXPECT_EQ(kToUnicode[byte], iconv_code_point(uint8_t(byte))) << "byte " << byte;
    }
}

TEST(Cp866Table, ScreenGlyphsOfControlBytes) {
    EXPECT_EQ(kToUnicode[0x01], 0x263A); // smiling face
    EXPECT_EQ(kToUnicode[0x07], 0x2022); // bullet
    EXPECT_EQ(kToUnicode[0x1A], 0x2192); // right arrow
    EXPECT_EQ(kToUnicode[0x7F], 0x2302); // house
}

TEST(Cp866Table, EveryByteComesBackFromItsCharacter) {
    for (unsigned byte = 1; byte < 0x100; ++byte) {
        uint8_t back = 0;
        // This holds only if no two bytes share a character; otherwise one of them would come back
        // as the other.
        ASSERT_TRUE(from_unicode(kToUnicode[byte], back)) << byte;
        EXPECT_EQ(back, byte);
    }
    uint8_t byte = 0;
    EXPECT_FALSE(from_unicode(0x20AC, byte)) << "the euro sign is not in CP866";
    // Byte 0x07 is reached from two characters, the bullet U+2022 of the table and the control
    // character U+0007 itself.
    EXPECT_TRUE(from_unicode(0x07, byte));
    EXPECT_EQ(byte, 0x07) << "control characters stay themselves";
}

template <size_t N> std::string bytes_of(const Text<N>& t) {
    return std::string(reinterpret_cast<const char*>(t.data()), t.size());
}

TEST(Cp866Text, ConstantsAreConvertedWhileCompiling) {
    constexpr auto t = text(u8"Ok Ёё ░"); // constexpr: the conversion ran in the compiler
    EXPECT_EQ(bytes_of(t), "Ok \xF0\xF1 \xB0");
    constexpr auto empty = text(u8"");
    EXPECT_EQ(bytes_of(empty), "");
}

TEST(FromUtf8, HandsOnTheBytesUpToTheFirstCharacterItCannotConvert) {
    // Each byte is handed on as soon as it is converted, so after a failure the caller already has
    // the beginning. In "дом€x" three letters arrive, and the x after the euro sign does not.
    const struct {
        std::string utf8;
        bool converted;
        std::string bytes; // handed on
    } cases[] = {
        {"Ok Ёё ░", true, "Ok \xF0\xF1 \xB0"},
        {"", true, ""},
        {"дом€x", false, "\xA4\xAE\xAC"}, // the euro sign is not in CP866
        {"a\xD0", false, "a"},            // cut inside a character
        {"ab\xC0\x80", false, "ab"},      // an overlong encoding
    };
    for (const auto& c : cases) {
        std::string bytes;
        EXPECT_EQ(from_utf8(reinterpret_cast<const uint8_t*>(c.utf8.data()), c.utf8.size(),
                            [&bytes](uint8_t byte) { bytes.push_back(char(byte)); }),
                  c.converted)
            << c.utf8;
        EXPECT_EQ(bytes, c.bytes) << c.utf8;
    }
}

TEST(DecodeUtf8, RejectsMalformedSequences) {
    // Validity here concerns the encoding only: the four-byte character is accepted although CP866
    // lacks it. 0xC0 0xAF would spell "/" in two bytes instead of one, and 0xF5 would begin a
    // value above U+10FFFF.
    const struct {
        std::string bytes;
        bool valid;
    } cases[] = {
        {"a", true},
        {"\xd0\x81", true},
        {"\xe2\x96\x91", true},
        {"\xf0\x9f\x98\x80", true},
        {"\x80", false},
        {"\xd0", false},
        {"\xc0\xaf", false},     // overlong
        {"\xed\xa0\x80", false}, // surrogate
        {"\xe2\x96", false},
        {"\xd0\x41", false},
        {"\xf5\x80\x80\x80", false},
    };
    for (const auto& c : cases) {
        size_t at = 0;
        uint32_t code_point = 0;
        const auto* bytes = reinterpret_cast<const uint8_t*>(c.bytes.data());
        // Success also requires the position to have moved past the whole sequence, so a decoder
        // that accepts it but stops early fails too.
        bool ok = decode_utf8(bytes, c.bytes.size(), at, code_point) && at == c.bytes.size();
        EXPECT_EQ(ok, c.valid) << c.bytes.size();
    }
}

} // namespace
} // namespace dictionary::cp866
