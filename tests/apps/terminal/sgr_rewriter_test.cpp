#include "apps/terminal/sgr_rewriter.h"

#include <gtest/gtest.h>

namespace terminal {
namespace {

std::string rewritten(const std::string& bytes) {
    std::string out;
    SgrRewriter r([&](const char* b, size_t n) { out.append(b, n); });
    r.write(bytes.data(), bytes.size());
    return out;
}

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
    for (const auto& c : kCases)
        EXPECT_EQ(rewritten(c.in), c.out) << c.in + 1;
}

// What needs no rewriting goes through as it came; a reset among it still sets the font after it.
TEST(SgrRewriter, TheCommonSgrPassesAsItCame) {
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
    const std::string in = "ab\x1b[2;38:5:9mcd\x1b[Hef";
    const std::string whole = rewritten(in);
    ASSERT_EQ(whole, "ab\x1b[38;5;9;11mcd\x1b[Hef");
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
    r.write(in.data(), 600);
    EXPECT_EQ(out, in.substr(0, 600)) << "passed on at once";
    r.write(in.data() + 600, in.size() - 600);
    EXPECT_EQ(out, in);
}

} // namespace
} // namespace terminal
