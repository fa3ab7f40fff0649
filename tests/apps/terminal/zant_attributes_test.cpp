// Every attribute a program sets, shown through zant as tmux shows it when the program writes to
// tmux directly: the same bytes under zant and straight in tmux, the two panes compared cell by
// cell with their escapes (capture-pane -e).
#include "tests/support/temp_folder.h"
#include "tmux_driver.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace terminal::testing {
namespace {

namespace fs = std::filesystem;

// Each case is a line of its own: its bytes, an X, and a dot in the default style with the rest
// of the row erased, so that the capture of every line starts and ends in the default style.
struct Case {
    const char* name;
    const char* bytes;
    // What tmux is given for the picture zant is to show, when it is not `bytes`: the underline
    // colour, which the emulator does not keep, is left out (the underline stays).
    const char* shown_as = nullptr;
};

const Case kCases[] = {
    {"true colour, colon form", "\x1b[38:2::0:160:0m"},
    {"true colour, semicolon form", "\x1b[38;2;0;160;0m"},
    {"true colour background", "\x1b[48:2::10:20:30m"},
    {"256 colours", "\x1b[38;5;208m"},
    {"256 colours, colon form", "\x1b[38:5:208m"},
    {"256 colours background", "\x1b[48;5;17m"},
    {"bright colours", "\x1b[91;104m"},
    {"bold", "\x1b[1m"},
    {"faint", "\x1b[2m"},
    {"bold and faint, then neither", "\x1b[1;2mA\x1b[22m"},
    {"italic", "\x1b[3m"},
    {"underline", "\x1b[4m"},
    {"double underline", "\x1b[4:2m"},
    {"double underline, ECMA-48 form", "\x1b[21m"},
    {"curly underline", "\x1b[4:3m"},
    {"underline off", "\x1b[4mA\x1b[24m"},
    {"blink", "\x1b[5m"},
    {"reverse", "\x1b[7m"},
    {"conceal", "\x1b[8m"},
    {"conceal off", "\x1b[8mA\x1b[28m"},
    {"strike-through", "\x1b[9m"},
    {"underline colour, semicolon form, is not blink", "\x1b[58;2;255;0;5m", ""},
    {"underline colour, colon form", "\x1b[4;58:2::255:0:0m", "\x1b[4m"},
    {"underline colour, 256 colours", "\x1b[4;58;5;196;3m", "\x1b[4;3m"},
    // Erased cells, then an X further along the row, so that they are not left out of the capture.
    {"erase with a background colour", "\x1b[44m\x1b[K\x1b[0m\x1b[9G"},
    {"erase in reverse video", "\x1b[7m\x1b[K\x1b[0m\x1b[9G"},
    {"erase with an RGB background", "\x1b[48;2;0;0;200mAB\x1b[2D\x1b[K\x1b[0m\x1b[9G"},
    {"erase characters in a colour", "\x1b[42mABCD\x1b[2D\x1b[X\x1b[0m\x1b[9G"},
};

// zant has drawn every cell of its rows; tmux leaves out the cells nobody wrote.
std::string without_trailing_blanks(std::string line) {
    line.erase(line.find_last_not_of(' ') + 1);
    return line;
}

TEST(ZantAttributes, EveryAttributeShowsAsTmuxShowsItWithoutZant) {
    support::TempFolder temp;
    const fs::path root = temp.path();
    fs::path drive = root / "drive", text = root / "attributes";
    fs::create_directories(drive);
    fs::path expected = root / "expected";
    {
        std::ofstream out(text, std::ios::binary), shown(expected, std::ios::binary);
        for (const Case& c : kCases) {
            out << c.bytes << "X\x1b[0m.\x1b[K\n";
            shown << (c.shown_as ? c.shown_as : c.bytes) << "X\x1b[0m.\x1b[K\n";
        }
    }
    std::string cat = "cat " + shell_quoted(text.string()) + "; sleep 60";
    std::string cat_expected = "cat " + shell_quoted(expected.string()) + "; sleep 60";
    fs::create_directories(root / "zant");
    fs::create_directories(root / "tmux");
    TmuxDriver through_zant(root / "zant", 80, 40), direct(root / "tmux", 80, 40);
    through_zant.start("env HOME=" + shell_quoted(root.string()) + " " + shell_quoted(ZANT_BINARY) +
                       " --drive " + shell_quoted(drive.string()) + " -- sh -c " +
                       shell_quoted(cat));
    // Two lines where zant's start-up message stands.
    direct.start("sh -c " + shell_quoted("echo; echo; " + cat_expected));
    auto shown = [](const std::string& s) { return s.find("X") != std::string::npos; };
    const size_t rows = std::size(kCases);
    auto all_there = [&](TmuxDriver& t) {
        return t.wait_for(
            [&](const std::string&) {
                std::vector<std::string> l = lines_of(t.screen());
                return l.size() >= 2 + rows && shown(l[1 + rows]);
            },
            10000);
    };
    ASSERT_TRUE(all_there(through_zant)) << through_zant.screen();
    ASSERT_TRUE(all_there(direct)) << direct.screen();
    std::vector<std::string> z = lines_of(through_zant.screen(true));
    std::vector<std::string> d = lines_of(direct.screen(true));
    for (size_t i = 0; i < rows; ++i)
        EXPECT_EQ(without_trailing_blanks(z[2 + i]), d[2 + i]) << kCases[i].name;
}

} // namespace
} // namespace terminal::testing
