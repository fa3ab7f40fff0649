/*
 * Checks the byte-level text helpers: upper-case folding in code page 866, inverting bytes,
 * trimming and padding with spaces, and adding a default file extension. The folding is compared
 * with a second, range-by-range version for all 256 byte values. make and str convert between
 * std::string and LengthString, so the cases can be written as plain literals.
 */
#include "dictionary/argument_text.h"
#include "dictionary/text.h"

#include <gtest/gtest.h>

#include <string>

namespace dictionary {
namespace {

// Passes the size explicitly, so zero bytes inside the text would be kept; text longer than N is
// cut by assign.
template <size_t N> LengthString<N> make(const std::string& text) {
    LengthString<N> s;
    s.assign(reinterpret_cast<const uint8_t*>(text.data()), text.size());
    return s;
}

template <size_t N> std::string str(const LengthString<N>& s) {
    return std::string(reinterpret_cast<const char*>(s.data()), s.length());
}

// The folding written out range by range, as the code page's letters lie.
uint8_t expected_fold(unsigned byte) {
    if (byte >= 'a' && byte <= 'z') return uint8_t(byte - 0x20);
    if (byte >= 0xA0 && byte <= 0xAF) return uint8_t(0x80 + (byte - 0xA0)); // а..п -> А..П
    // This case and 0xF0 below carry the shift of the range before them one byte further: 0xB0 -
    // 0x20 = 0x90 and 0xF0 - 0x50 = 0xA0.
    if (byte == 0xB0) return 0x90;                                          // light shade -> Р
    if (byte >= 0xE0 && byte <= 0xEF) return uint8_t(0x90 + (byte - 0xE0)); // р..я -> Р..Я
    if (byte == 0xF0) return 0xA0;                                          // Ё -> а
    return uint8_t(byte);
}

TEST(FoldUpper, MapsEveryByteAsTheCodePageRanges) {
    // The counter is wider than a byte because a uint8_t would wrap from 255 to 0 and the loop
    // would not end.
    for (unsigned byte = 0; byte < 256; ++byte)
        EXPECT_EQ(fold_upper(uint8_t(byte)), expected_fold(byte)) << "byte " << byte;
}

TEST(FoldUpper, LeavesLineDrawingAndTheUpperRowAlone) {
    // Starts at 0xB1, and the loop below at 0xF1, because 0xB0 and 0xF0 do change.
    for (unsigned byte = 0xB1; byte <= 0xDF; ++byte)
        EXPECT_EQ(fold_upper(uint8_t(byte)), byte);
    for (unsigned byte = 0xF1; byte <= 0xFF; ++byte)
        EXPECT_EQ(fold_upper(uint8_t(byte)), byte);
}

TEST(FoldUpper, IsIdempotentForEveryByteButYo) {
    for (unsigned byte = 0; byte < 256; ++byte) {
        uint8_t once = fold_upper(uint8_t(byte));
        uint8_t twice = fold_upper(once);
        // 0xF0 folds to 0xA0, which is itself a small letter and folds on to 0x80. Folding a key
        // twice can therefore give a different key from folding it once.
        if (byte == 0xF0) {
            EXPECT_EQ(once, 0xA0);
            EXPECT_EQ(twice, 0x80);
        } else {
            EXPECT_EQ(twice, once) << "byte " << byte;
        }
    }
}

TEST(FoldUpper, StringKeepsLengthAndEmptyStaysEmpty) {
    // 0xA0 becomes 0x80 and 0xE0 becomes 0x90, while 0xF1 lies outside the folded ranges and
    // stays.
    EXPECT_EQ(str(fold_upper(make<40>("cat\xa0\xe0\xf1"))), "CAT\x80\x90\xf1");
    EXPECT_TRUE(fold_upper(LengthString<40>()).empty());
}

TEST(InvertBytes, ComplementsInPlaceAndTwiceRestores) {
    uint8_t bytes[] = {0x00, 0x20, 0xFF, 0x63};
    invert_bytes(bytes, 4);
    EXPECT_EQ(bytes[0], 0xFF);
    EXPECT_EQ(bytes[1], 0xDF);
    EXPECT_EQ(bytes[2], 0x00);
    EXPECT_EQ(bytes[3], 0x9C);
    invert_bytes(bytes, 4);
    EXPECT_EQ(bytes[3], 0x63);
    EXPECT_EQ(bytes[1], 0x20);
}

TEST(InvertBytes, CountZeroChangesNothingAndCountStopsThere) {
    uint8_t bytes[] = {0x11, 0x22};
    invert_bytes(bytes, 0);
    EXPECT_EQ(bytes[0], 0x11);
    invert_bytes(bytes, 1);
    EXPECT_EQ(bytes[0], 0xEE);
    EXPECT_EQ(bytes[1], 0x22);
}

// Only the byte 0x20 counts as a space. Tabs and carriage returns stay and also stop the trimming,
// so " x\t" loses just its first byte.
TEST(TrimSpaces, RemovesOnlySpacesAtBothEnds) {
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"  apple ", "apple"}, {"     ", ""},    {"", ""},           {"\tx ", "\tx"},
        {" x\t", "x\t"},       {"a  b", "a  b"}, {" \xff ", "\xff"}, {"\r ", "\r"},
    };
    for (const auto& c : cases) {
        auto s = make<40>(c.in);
        trim_spaces(s);
        EXPECT_EQ(str(s), c.out) << '"' << c.in << '"';
    }
}

TEST(TrimSpaces, LongPaddingOfEveryLength) {
    for (size_t pad = 0; pad <= 20; ++pad) {
        for (const std::string& text : {std::string("x"), std::string("ab c"), std::string()}) {
            std::string padded = std::string(pad % 3, ' ') + text + std::string(pad, ' ');
            uint16_t length = uint16_t(padded.size());
            // length goes in as the padded size and comes back as the trimmed one. The text is
            // moved to the front of the buffer, but the std::string keeps its old size, hence the
            // substr below.
            trim_spaces(reinterpret_cast<uint8_t*>(padded.data()), length);
            EXPECT_EQ(padded.substr(0, length), text) << pad << " spaces behind";
        }
    }
}

TEST(TrimSpaces, WorksOnABufferWithSixteenBitLength) {
    std::string text(600, ' ');
    // Leaves 300 spaces before the text and 297 behind it, more on either side than a one-byte
    // length could count.
    text.replace(300, 3, "abc");
    uint16_t length = uint16_t(text.size());
    trim_spaces(reinterpret_cast<uint8_t*>(text.data()), length);
    EXPECT_EQ(length, 3);
    EXPECT_EQ(text.substr(0, 3), "abc");
}

TEST(PadSpaces, FillsUpToLengthAndLeavesLongerAlone) {
    auto s = make<40>("cat");
    pad_spaces(s, 6);
    EXPECT_EQ(str(s), "cat   ");
    auto longer = make<40>("longer");
    pad_spaces(longer, 3);
    EXPECT_EQ(str(longer), "longer");
    auto small = make<4>("ab");
    // The capacity of 4 wins over the requested 10, so only two spaces are added.
    pad_spaces(small, 10);
    EXPECT_EQ(str(small), "ab  ");
}

// A dot in a folder name counts too: "C:\WORK.1\WORDS" gets no extension although its last part
// has none.
TEST(WithDefaultExtension, AppendsOnlyWhenTheNameHasNoDotAnywhere) {
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"WORDS", "WORDS.DIC"},
        {"WORDS.", "WORDS."},
        {"C:\\WORK.1\\WORDS", "C:\\WORK.1\\WORDS"},
        {"words.txt", "words.txt"},
        {"", ".DIC"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(with_default_extension(c.in), c.out) << c.in;
}

} // namespace
} // namespace dictionary
