/*
 * Checks SgrRewriter by feeding it terminal output and comparing the bytes it hands to its
 * callback with the expected ones. Fixed tables cover single writes, then one sequence is cut at
 * each position and one runs on past what is held back. The last test pairs the rewriter with
 * OutputFilter: two filters get the same random stream in the same cuts, one rewriter reads each
 * piece whole, the other looks at the marked SGRs, and both outputs must agree. A rewriter carries
 * state from one sequence to the next, so each case or stream starts with a new one.
 */
#include "apps/terminal/sgr_rewriter.h"

#include "apps/terminal/output_filter.h"

#include <gtest/gtest.h>
#include <random>

namespace terminal {
namespace {

// All the bytes go in with a single write, so a case here says nothing about cuts between writes.
std::string rewritten(const std::string& bytes) {
    std::string out;
    SgrRewriter r([&](const char* b, size_t n) { out.append(b, n); });
    r.write(bytes.data(), bytes.size());
    return out;
}

// The cases show faint and conceal turned into fonts: 10 for neither, 11 for faint, 12 for
// conceal, 13 for both. The state outlives a sequence: after "2;8" has given 13, "22" ends faint
// alone and comes out as "22;12", since conceal still holds. A font the program asks for itself is
// dropped, because it would be taken for one of these.
TEST(SgrRewriter, RewritesWhatTheEmulatorWouldLoseOrMisreadAndPassesTheRest) {
    const struct {
        const char* in;
        const char* out;
    } kCases[] = {
        {"plain text\r\n", "plain text\r\n"},
        {"\x1b[1;31mred\x1b[0m", "\x1b[1;31mred\x1b[0;10m"},
        {"\x1b[m", "\x1b[0;10m"},
        {"\x1b[38:2::0:160:0m", "\x1b[38;2;0;160;0m"},
        {"\x1b[48:2:1:2:3m", "\x1b[48;2;1;2;3m"},
        {"\x1b[38:5:208m", "\x1b[38;5;208m"},
        // The arguments of a colour are no attributes of their own: 8 is no conceal here.
        {"\x1b[38;2;0;8;0m", "\x1b[38;2;0;8;0m"},
        {"\x1b[58;2;255;0;5m", ""},
        {"\x1b[4;58;5;196;3m", "\x1b[4;3m"},
        {"\x1b[58:2::1:2:3;59;1m", "\x1b[1m"},
        {"\x1b[2m", "\x1b[11m"},
        {"\x1b[2;8m", "\x1b[13m"},
        {"\x1b[2;8m\x1b[22m", "\x1b[13m\x1b[22;12m"},
        {"\x1b[8m\x1b[28m", "\x1b[12m\x1b[10m"},
        {"\x1b[12m", ""},
        {"\x1b[4:3m", "\x1b[4:3m"},
        // Other sequences, private ones among them, as they came.
        {"\x1b[2J\x1b[?25l\x1b[>4;2m\x1b(0q", "\x1b[2J\x1b[?25l\x1b[>4;2m\x1b(0q"},
    };
    // The message starts at c.in + 1 to leave out the ESC byte, which would act on the terminal
    // that prints it.
    for (const auto& c : kCases)
        EXPECT_EQ(rewritten(c.in), c.out) << c.in + 1;
}

// What needs no rewriting goes through as it came; a reset among it still sets the font after it.
TEST(SgrRewriter, TheCommonSgrPassesAsItCame) {
    // The font goes at the end of the sequence, not next to the reset: "1;0;31" becomes
    // "1;0;31;10". In "4;38;5;2;48;2;8;2;8" each 2 and 8 is a part of a colour, so no font is
    // added.
    const struct {
        const char* in;
        const char* out;
    } kCases[] = {
        {"\x1b[01;34m", "\x1b[01;34m"},
        {"\x1b[1;0;31m", "\x1b[1;0;31;10m"},
        {"\x1b[4;38;5;2;48;2;8;2;8m", "\x1b[4;38;5;2;48;2;8;2;8m"},
        {"\x1b[1;;31m", "\x1b[1;0;31;10m"}, // an empty one: rewritten
        {"\x1b[38;5m", "\x1b[38;5m"},       // a colour cut short: rewritten alike
        {"\x1b[2m\x1b[0;1m", "\x1b[11m\x1b[0;1;10m"},
    };
    for (const auto& c : kCases)
        EXPECT_EQ(rewritten(c.in), c.out) << c.in + 1;
}

TEST(SgrRewriter, ASequenceCutAnywhereBetweenTwoWritesIsRewrittenWhole) {
    // This sequence needs both kinds of change: the colons become semicolons, and the 2 is taken
    // out and comes back as font 11 at the end.
    const std::string in = "ab\x1b[2;38:5:9mcd\x1b[Hef";
    const std::string whole = rewritten(in);
    ASSERT_EQ(whole, "ab\x1b[38;5;9;11mcd\x1b[Hef");
    // The cut runs from 0 to in.size() inclusive, so an empty first write and an empty second one
    // are tried too.
    for (size_t cut = 0; cut <= in.size(); ++cut) {
        std::string out;
        SgrRewriter r([&](const char* b, size_t n) { out.append(b, n); });
        r.write(in.data(), cut);
        r.write(in.data() + cut, in.size() - cut);
        EXPECT_EQ(out, whole) << "cut at " << cut;
    }
}

TEST(SgrRewriter, ASequenceThatNeverEndsIsNotHeldForever) {
    std::string in = "\x1b[" + std::string(1000, '1') + "x";
    std::string out;
    SgrRewriter r([&](const char* b, size_t n) { out.append(b, n); });
    // The 600 bytes end in the middle of the digits, with no final byte seen yet.
    r.write(in.data(), 600);
    EXPECT_EQ(out, in.substr(0, 600)) << "passed on at once";
    // The other 403 bytes, the closing x among them, must follow unchanged, although the rewriter
    // joins them in mid-sequence.
    r.write(in.data() + 600, in.size() - 600);
    EXPECT_EQ(out, in);
}

// The filter's marks let the rewriter read only the SGRs it may change: random streams of every
// kind of SGR among other sequences and text, cut into random writes, give through the marks what
// the rewriter gives reading each piece whole.
TEST(SgrRewriter, OnlyTheSgrsTheFilterMarksAreReadAgainWithTheSameOutput) {
    // The ESC 7 and ESC 8 piece is split into several literals because a \x escape takes in all
    // the hex digits after it: "\x1b7" would be one character out of range.
    const std::vector<std::string> kPieces = {
        "word ",
        "\xd1\x81\xd0\xbb\xd0\xbe\xd0\xb2\xd0\xbe ",
        "\r\n",
        "\x1b[1;31m",
        "\x1b[0m",
        "\x1b[m",
        "\x1b[0;7m",
        "\x1b[4;38;5;208m",
        "\x1b[38;2;1;90;3m",
        "\x1b[38;2;1;90m",
        "\x1b[38;5m",
        "\x1b[38;7;1m",
        "\x1b[2m",
        "\x1b[8;22m",
        "\x1b[28m",
        "\x1b[12m",
        "\x1b[58;5;196;3m",
        "\x1b[59m",
        "\x1b[4:3m",
        "\x1b[38:5:9m",
        "\x1b[1;;4m",
        "\x1b[1000m",
        "\x1b[5;9999m",
        "\x1b[48;5;1000m",
        "\x1b[1;2;3;4;5;6;7;9;1;3;4;5;6;7;9;0m",
        "\x1b[2J",
        "\x1b[3;5H",
        "\x1b[?25l",
        "\x1b[>4;2m",
        "\x1b[1 m",
        "\x1b(0q\x1b(B",
        "\x1b]0;title\x07",
        "\x1b[3b",
        "\x1b[s",
        "\x1b[u",
        "\x1b"
        "7\x1b"
        "8",
        "\x1b[1;\n31m",
        "\x1b[99999m",
    };
    // A fixed seed gives the same streams on each run, so a stream number in a failure can be
    // found again.
    std::mt19937 random(7);
    for (int stream = 0; stream < 200; ++stream) {
        std::string in;
        for (int i = 0; i < 60; ++i)
            in += kPieces[random() % kPieces.size()];
        std::string marked, whole;
        SgrRewriter by_marks([&](const char* b, size_t n) { marked.append(b, n); });
        SgrRewriter reading([&](const char* b, size_t n) { whole.append(b, n); });
        size_t pieces_marked = 0;
        OutputFilter filter([&](const char* b, size_t n) { reading.write(b, n); });
        // The lambda names the filter it is being given to. It captures by reference and uses the
        // filter when a write calls it, after construction.
        OutputFilter marking([&](const char* b, size_t n) {
            // The marks are asked for inside the callback, for the piece in hand; a null pointer
            // means there are none, and the piece is read whole.
            if (const std::vector<uint32_t>* sgrs = marking.sgrs_to_look_at()) {
                by_marks.write(b, n, *sgrs);
                ++pieces_marked;
            } else {
                by_marks.write(b, n);
            }
        });
        for (size_t at = 0; at < in.size();) {
            // Writes are 1 to 80 bytes long, the last one clipped to what is left, so cuts fall
            // inside sequences and inside UTF-8 characters.
            size_t n = std::min(in.size() - at, size_t(1 + random() % 80));
            filter.write(in.data() + at, n);
            marking.write(in.data() + at, n);
            at += n;
        }
        ASSERT_EQ(marked, whole) << "stream " << stream;
        // Without this the test could pass with no marks given at all, as both rewriters would
        // then read everything.
        EXPECT_GT(pieces_marked, 0u);
    }
}

} // namespace
} // namespace terminal
