/*
 * Pins down the exact bytes title_sequence returns: the OSC 2 opening, the title without control
 * characters or bytes that are not UTF-8, cut to kTitleCharacters, and the closing ESC backslash.
 */
#include "apps/terminal/window_title.h"

#include <gtest/gtest.h>

namespace terminal {
namespace {

TEST(WindowTitle, OnlyPrintableCharactersPassAsOsc2) {
    const struct {
        std::string title, sent;
    } cases[] = {
        {"vim - notes.txt", "\x1b]2;vim - notes.txt\x1b\\"},
        {"дом €", "\x1b]2;дом €\x1b\\"},
        {"a\x1b]52;c;ZXZpbA==\x07"
         "b",
         "\x1b]2;a]52;c;ZXZpbA==b\x1b\\"},         // no ESC, no BEL
        {"x\x7f\xC2\x9By\r\n", "\x1b]2;xy\x1b\\"}, // DEL, C1 CSI, CR LF
        {"\xFF\xFEok", "\x1b]2;ok\x1b\\"},         // not UTF-8
        {"", "\x1b]2;\x1b\\"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(title_sequence(c.title), c.sent) << c.title;
}

TEST(WindowTitle, ALongTitleIsCutToTheLimit) {
    std::string title;
    // The letter takes two bytes in UTF-8, so a limit counted in bytes would keep half as many and
    // fail here.
    for (size_t i = 0; i < kTitleCharacters + 10; ++i)
        title += "ж";
    std::string sent = title_sequence(title);
    std::string kept;
    for (size_t i = 0; i < kTitleCharacters; ++i)
        kept += "ж";
    EXPECT_EQ(sent, "\x1b]2;" + kept + "\x1b\\");
}

} // namespace
} // namespace terminal
