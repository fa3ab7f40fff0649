/*
 * Checks how a source text in memory is brought to one form, CP866 with CR LF, comparing the
 * result byte for byte. A text already in that form gives std::nullopt, so an expected string
 * appears only where bytes must change. Characters with no CP866 byte are collected in a list
 * beside the result, with line and code point. A second function judges the form from the
 * beginning of a text alone, where UTF-8 may still follow.
 */
#include "builder/source_text_form.h"

#include <gtest/gtest.h>

#include <string>

namespace builder {
namespace {

TEST(SourceTextForm, OwnFormStaysAndTheOthersBecomeIt) {
    const struct {
        const char* what;
        std::string text;
        std::optional<std::string> form;
    } cases[] = {
        {"CP866 with CR LF", "cat\r\n\xaa\xae\xe2\r\n", std::nullopt},
        {"ASCII with CR LF", "cat\r\ncot\r\n", std::nullopt},
        {"no line end", "cat", std::nullopt},
        {"CP866, a lone LF beside CR LF", "cat\r\n\xaa\n\xae\r\n", std::nullopt},
        {"CP866 with LF", "cat\n\xaa\xae\xe2\n", "cat\r\n\xaa\xae\xe2\r\n"},
        {"ASCII with LF", "cat\ncot\n\n", "cat\r\ncot\r\n\r\n"},
        {"UTF-8 with LF", "cat\nкот\n", "cat\r\n\xaa\xae\xe2\r\n"},
        {"UTF-8 with CR LF", "cat\r\nкот\r\n", "cat\r\n\xaa\xae\xe2\r\n"},
        {"UTF-8, both line ends", "a\r\nЁ\nb\n", "a\r\n\xf0\r\nb\r\n"},
        {"UTF-8 with a byte order mark",
         "\xEF\xBB\xBF"
         "ёж\n",
         "\xf1\xa6\r\n"},
        {"UTF-8, box drawing and no-break space", "░╬\u00a0\n", "\xb0\xce\xff\r\n"},
        {"invalid UTF-8 is CP866", "\xaa\xae\xe2 \xd0\r\n", std::nullopt},
    };
    for (const auto& c : cases) {
        std::vector<SkippedCharacter> skipped;
        EXPECT_EQ(as_source_form(c.text, skipped), c.form) << c.what;
        // None of these texts holds a character CP866 lacks, so the list stays empty even when the
        // bytes change.
        EXPECT_TRUE(skipped.empty()) << c.what;
    }
}

// A character CP866 lacks is left out and named with its line; the screen glyphs of the control
// bytes are no text (an arrow taken for Ctrl-Z would end the source).
TEST(SourceTextForm, CharactersCp866LacksAreSkippedWithTheirLines) {
    std::vector<SkippedCharacter> skipped;
    // Only the character itself goes; the spaces around it stay. "y → z 😀" becomes "y", two
    // spaces, "z" and one more space.
    EXPECT_EQ(as_source_form("cat\nкот €\r\nx\ny → z 😀\n", skipped),
              "cat\r\n\xaa\xae\xe2 \r\nx\r\ny  z \r\n");
    ASSERT_EQ(skipped.size(), 3u);
    EXPECT_EQ(skipped[0].line, 2u);
    EXPECT_EQ(skipped[0].code_point, 0x20ACu);
    EXPECT_EQ(skipped[0].utf8, "€");
    EXPECT_EQ(skipped[1].line, 4u);
    EXPECT_EQ(skipped[1].code_point, 0x2192u);
    EXPECT_EQ(skipped[2].code_point, 0x1F600u);
}

TEST(SourceTextForm, ABeginningShowsTheOwnFormOnlyWithCrLfAndAByteOutsideUtf8) {
    EXPECT_TRUE(shows_own_form("\xaa\xae\xe2\r\n\xa4\xae\xac\r\n"));
    EXPECT_FALSE(shows_own_form("cat\r\ncot\r\n")) << "UTF-8 may follow";
    EXPECT_FALSE(shows_own_form("\xaa\xae\xe2\n\xa4\xae\xac\n")) << "LF lines";
    // 0xD0 opens a two-byte UTF-8 character, so its other half may lie past the end and the byte
    // proves nothing yet.
    EXPECT_FALSE(shows_own_form("cat\r\n\xd0")) << "a UTF-8 character cut by the end";
}

} // namespace
} // namespace builder
