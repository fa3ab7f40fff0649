/*
 * Runs decode_utf8 over a table of byte strings and compares whole results, so a damaged case
 * shows both that the bad bytes give no character and that the text around them stays.
 */
#include "importer/utf8_decoder.h"

#include <gtest/gtest.h>

namespace importer {
namespace {

struct Case {
    std::string bytes;
    std::u32string decoded;
    const char* what;
};

TEST(Utf8Decoder, DecodesWellFormedTextAndDropsOnlyTheDamagedBytes) {
    // The letter after an escape is z because a hex escape would swallow a following a to f. The
    // NUL case gives its length, as a literal alone would end at the NUL.
    const Case cases[] = {
        {"d\xD0\xBE\xD0\xBC", U"dом", "ASCII and Cyrillic"},
        {"\xF0\x9F\x98\x80!", U"\U0001F600!", "four-byte sequence"},
        {"a\x80z", U"az", "stray continuation byte"},
        {"a\xC0\xAFz", U"az", "overlong slash"},
        {"a\xE0\x80\xAFz", U"az", "three-byte overlong"},
        {"a\xED\xA0\x80z", U"az", "surrogate"},
        {"a\xF4\x90\x80\x80z", U"az", "beyond U+10FFFF"},
        {"a\xFFz", U"az", "byte that never occurs in UTF-8"},
        {"\xD0\xB4\xD0", U"д", "sequence cut short at the end"},
        {"\xD0z\xD0\xBE", U"zо", "sequence cut short by an ASCII byte"},
        {std::string("a\0b", 3), std::u32string(U"a\0b", 3), "NUL is a character"},
        {"", U"", "empty"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(decode_utf8(c.bytes), c.decoded) << c.what;
}

} // namespace
} // namespace importer
