#include "apps/terminal/output_filter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace terminal {
namespace {

const std::string kFffd = "\xef\xbf\xbd";

// What the filter gives for `pieces` written one after another.
std::string filtered(const std::vector<std::string>& pieces, int columns = 80) {
    std::string out;
    OutputFilter filter([&](const char* b, size_t n) { out.append(b, n); });
    filter.set_columns(columns);
    for (const std::string& p : pieces)
        filter.write(p.data(), p.size());
    return out;
}

std::string filtered(const std::string& bytes) {
    return filtered(std::vector<std::string>{bytes});
}

// Every way of cutting `bytes` in two gives what the whole gives.
void expect_same_in_any_two_pieces(const std::string& bytes) {
    const std::string whole = filtered(bytes);
    for (size_t cut = 1; cut < bytes.size(); ++cut)
        EXPECT_EQ(filtered({bytes.substr(0, cut), bytes.substr(cut)}), whole)
            << "cut at " << cut << " of " << testing::PrintToString(bytes);
}

TEST(OutputFilter, PassesTextAndWellFormedSequencesAsTheyCame) {
    for (std::string s : {"plain text\r\n", "кириллица и English\r\n", "\x1b[1;31mred\x1b[m",
                          "\x1b[?1049h\x1b[2J\x1b[H", "\x1b(0lqk\x1b(B", "e\xcc\x81",
                          "\x1b[38:2::1:2:3m", "tab\there\b\a",
                          "\x1b"
                          "7\x1b"
                          "8",
                          "\x1b#8", "\xe4\xb8\xad\xf0\x9f\x98\x80"})
        EXPECT_EQ(filtered(s), s) << testing::PrintToString(s);
}

TEST(OutputFilter, BoundsTheArgumentsOfASequence) {
    struct Case {
        std::string in, out;
    } cases[] = {
        // Seventeen arguments: the seventeenth is dropped.
        {"\x1b[1;2;3;4;5;6;7;8;9;10;11;12;13;14;15;16;17m",
         "\x1b[1;2;3;4;5;6;7;8;9;10;11;12;13;14;15;16m"},
        // Sub-arguments count as arguments.
        {"\x1b[;;;;;;4:;3::::;;;m", "\x1b[;;;;;;4:;3::::;;;m"},
        {"\x1b[;;;;;;4:;3::::;;;;;m", "\x1b[;;;;;;4:;3::::;;;m"},
        {std::string("\x1b[") + std::string(40 * 2, ';') + "H",
         "\x1b[" + std::string(15, ';') + "H"},
        // After an intermediate, '[' still begins a CSI (as libvterm reads it).
        {"\x1b)[1;2;3;4;5;6;7;8;9;10;11;12;13;14;15;16;17m",
         "\x1b[1;2;3;4;5;6;7;8;9;10;11;12;13;14;15;16m"},
        {"x\x1b&[3b", "xxxx"},
        // Each argument at most 65535.
        {"\x1b[99999999999999999999;7H", "\x1b[65535;7H"},

    };
    for (const Case& c : cases) {
        EXPECT_EQ(filtered(c.in), c.out) << testing::PrintToString(c.in);
        expect_same_in_any_two_pieces(c.in);
    }
}

TEST(OutputFilter, DropsWhatTheEmulatorMustNotSee) {
    struct Case {
        std::string in, out;
    } cases[] = {
        // C1 controls as characters.
        {"a\xc2\x9d"
         "b\xc2\x80\xc2\x9f",
         "ab"},
        // A combining mark with nothing before it, and one after a line end.
        {"\xcc\x81x", "x"},
        {"e\r\xcc\x81", "e\r"},
        // Marks beyond the five a cell holds.
        {"e\xcc\x81\xcc\x81\xcc\x81\xcc\x81\xcc\x81\xcc\x81",
         "e\xcc\x81\xcc\x81\xcc\x81\xcc\x81\xcc\x81"},
        // Bytes that are no UTF-8 become U+FFFD.
        {"a\xff"
         "b\xc0\xaf\xed\xa0\x80",
         "a" + kFffd + "b" + kFffd + kFffd + kFffd + kFffd + kFffd},
        {"\xd0"
         "a",
         kFffd + "a"},
        // APC, PM and SOS, whole.
        {"a\x1b_Gf=100;AAAA\x1b\\b", "ab"},
        {"a\x1b^private\x1b\\b\x1bXstart of string\x1b\\c", "abc"},
        // A sequence with a byte out of place, and ESC before a character.
        {"\x1b[1?h"
         "x",
         "x"},
        {"\x1b\xd0\xb4", "\xd0\xb4"},
        // A string with controls inside: they are dropped; a string cut off by CAN.
        {"\x1b]2;a\nb\x07", "\x1b]2;ab\x1b\\"},
        {"\x1b]2;title\x18x", "\x18x"},
        // A DCS the emulator does not answer.
        {"\x1bP$qz\x1b\\\x1bP1;2|sixel\x1b\\\x1bP$qm\x1b\\", "\x1bP$qm\x1b\\"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(filtered(c.in), c.out) << testing::PrintToString(c.in);
        expect_same_in_any_two_pieces(c.in);
    }
}

TEST(OutputFilter, StringsReachTheEmulatorWholeAndBounded) {
    EXPECT_EQ(filtered({"\x1b]2;a ti", "tle in ", "pieces\x1b", "\\"}),
              "\x1b]2;a title in pieces\x1b\\");
    std::string longest = "\x1b]2;" + std::string(OutputFilter::kLongestString - 2, 'x') + "\a";
    EXPECT_EQ(filtered(longest).size(), longest.size() + 1);
    std::string longer =
        "\x1b]2;" + std::string(OutputFilter::kLongestString, 'x') + "\a" + "after";
    EXPECT_EQ(filtered(longer), "after");
    // An ESC that is no ST ends the string without it, and begins a sequence.
    EXPECT_EQ(filtered(std::vector<std::string>{"\x1b]2;t", "\x1b[1m"}), "\x1b[1m");
}

TEST(OutputFilter, HoldsWhatIsCutBetweenWrites) {
    EXPECT_EQ(filtered({"д", "\x1b[3", "1m", "\xd0", "\xb4", "\xe4\xb8", "\xad"}),
              "д\x1b[31m\xd0\xb4\xe4\xb8\xad");
    for (std::string s : {"ab\xd0\xb4\xd1\x8f"
                          "c",
                          "\x1b[1;2;3H", "x\x1b]0;t\x07y", "\x1b(0q\x1b(B",
                          "\x1b[4h\xc2\x9d"
                          "4",
                          "e\xcc\x81\x1b[5b"})
        expect_same_in_any_two_pieces(s);
}

TEST(OutputFilter, ControlsInsideASequenceAreCarriedOutBeforeIt) {
    EXPECT_EQ(filtered("\x1b[2\bC"), "\b\x1b[2C");
    EXPECT_EQ(filtered("\x1b[\r1;5H"), "\r\x1b[1;5H");
}

TEST(OutputFilter, RepeatsTheLastCharacterItselfAtMostOncePerColumn) {
    EXPECT_EQ(filtered("x\x1b[3b"), "xxxx");
    EXPECT_EQ(filtered("\xd0\xb4\x1b[b"), "\xd0\xb4\xd0\xb4");
    EXPECT_EQ(filtered("e\xcc\x81\x1b[2b"), "e\xcc\x81"
                                            "e\xcc\x81"
                                            "e\xcc\x81");
    EXPECT_EQ(filtered({"x\x1b[65535b"}, 10), "x" + std::string(10, 'x'));
    // Nothing to repeat: a mark alone, or nothing written yet.
    EXPECT_EQ(filtered("\xcc\x81\x1b[b"), "");
    EXPECT_EQ(filtered("\x1b[b"), "");
}

TEST(OutputFilter, ColumnModeClearsTheScreenAndHomesTheCursor) {
    EXPECT_EQ(filtered("\x1b[?3h"), "\x1b[?3h\x1b[r\x1b[2J\x1b[H");
    EXPECT_EQ(filtered("\x1b[?7;3l"), "\x1b[?7;3l\x1b[r\x1b[2J\x1b[H");
}

TEST(OutputFilter, TellsWhenTheOutputHasChosenACharacterSet) {
    const struct {
        std::vector<std::string> pieces;
        bool chosen;
    } kCases[] = {
        {{"plain text\r\n\x1b[1;31mred\x1b[m\x1b[?1049h\x1b#8\x1b"
          "7\x1b"
          "8"},
         false},
        {{"\x1b[2J\x1b(", "B"}, true}, // a designation cut between writes
        {{"\x0e"}, true},
        {{"\x1b[1\x0f;31m"}, true}, // a shift inside a sequence, carried out before it
        {{"\x1b"
          "N"},
         true},
        {{"\x1b"
          "o"},
         true},
        {{"\x1b|"}, true},
        {{"\x1b-A"}, true},
        {{"\x1b"
          "c"},
         false},
        {{"\x1b(\x1b[1m"}, false}, // broken off: the designation never reached the emulator
    };
    for (const auto& c : kCases) {
        OutputFilter filter([](const char*, size_t) {});
        for (const std::string& p : c.pieces)
            filter.write(p.data(), p.size());
        EXPECT_EQ(filter.charsets_chosen(), c.chosen) << testing::PrintToString(c.pieces);
    }
}

TEST(OutputFilter, ACursorRestoreBringsBackTheCharacterSets) {
    // Saved with DEC line drawing in G0, restored after ASCII was chosen.
    EXPECT_EQ(filtered("\x1b(0\x1b"
                       "7\x1b(B\x1b"
                       "8"),
              "\x1b(0\x1b"
              "7\x1b(B\x1b"
              "8\x1b(0");
    // CSI s and CSI u save and restore the cursor (the emulator takes CSI s for margins).
    EXPECT_EQ(filtered("\x1b)0\x0e\x1b[s\x0f\x1b[u"), "\x1b)0\x0e\x1b"
                                                      "7\x0f\x1b"
                                                      "8\x0e");
    EXPECT_EQ(filtered("\x1b[?1049h\x1b(0\x1b[?1049l"), "\x1b[?1049h\x1b(0\x1b[?1049l\x1b(B");
    // With left and right margins on, CSI s sets them.
    EXPECT_EQ(filtered("\x1b[?69h\x1b[5;10s"), "\x1b[?69h\x1b[5;10s");
    // Nothing to bring back when the sets are as saved.
    EXPECT_EQ(filtered("\x1b"
                       "7x\x1b"
                       "8"),
              "\x1b"
              "7x\x1b"
              "8");
}

} // namespace
} // namespace terminal
