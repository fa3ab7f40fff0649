// zant's own grid against libvterm's screen layer: the same output (and resizes) must leave the
// same cells, the same cursor and the same lines scrolled off.
#include "apps/terminal/child_screen.h"
#include "cell_look.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace terminal {
namespace {

// Turns a row into a string of its own, so it can be kept after the scroll callback returns and
// compared with ==.
std::string line_of(const VTermScreenCell* cells, int columns) {
    std::string s;
    for (int i = 0; i < columns; ++i)
        s += look_of(cells[i]);
    return s;
}

// libvterm's screen layer as zant used it before it kept its own grid, behind the same filter.
class Reference {
  public:
    Reference(int rows, int columns) : vt_(vterm_new(rows, columns)) {
        vterm_set_utf8(vt_, 1);
        filter_.set_columns(columns);
        screen_ = vterm_obtain_screen(vt_);
        // Static because libvterm keeps the pointer to this table and does not copy it. Only lines
        // pushed off the top are wanted; libvterm skips the callbacks that are null.
        static const VTermScreenCallbacks callbacks = {
            .damage = nullptr,
            .moverect = nullptr,
            .movecursor = nullptr,
            .settermprop = nullptr,
            .bell = nullptr,
            .resize = nullptr,
            .sb_pushline = &Reference::on_pushline,
            .sb_popline = nullptr,
        };
        vterm_screen_set_callbacks(screen_, &callbacks, this);
        // Without this libvterm has no second buffer, and a switch to the alternate screen would
        // go on drawing over the main one.
        vterm_screen_enable_altscreen(screen_, 1);
        vterm_screen_set_damage_merge(screen_, VTERM_DAMAGE_SCROLL);
        // libvterm wants a reset before the screen is first used; the 1 makes it a hard one, which
        // also clears the cells.
        vterm_screen_reset(screen_, 1);
    }
    ~Reference() { vterm_free(vt_); }
    void feed(const std::string& s) { filter_.write(s.data(), s.size()); }
    void resize(int rows, int columns) {
        filter_.set_columns(columns);
        // libvterm also pushes lines off the top when a resize makes the screen shorter. The flag
        // covers just the vterm_set_size call, so that `off` holds only lines that output scrolled
        // away.
        resizing_ = true;
        vterm_set_size(vt_, rows, columns);
        resizing_ = false;
    }
    void cell(int row, int column, VTermScreenCell& c) const {
        // Cleared first because vterm_screen_get_cell writes nothing for a position outside the
        // screen, and stops copying `chars` at the first zero. Stale values from an earlier call
        // would otherwise remain.
        c = {};
        vterm_screen_get_cell(screen_, VTermPos{row, column}, &c);
    }
    VTermPos cursor() const {
        // The cursor belongs to libvterm's state layer, not to its screen layer, so it is read
        // from there.
        VTermPos p;
        vterm_state_get_cursorpos(vterm_obtain_state(vt_), &p);
        return p;
    }
    std::vector<std::string> off;

  private:
    // Static, as libvterm takes a plain C function; `self` is the pointer given along with the
    // callback table.
    static int on_pushline(int columns, const VTermScreenCell* cells, void* self) {
        auto* r = static_cast<Reference*>(self);
        if (!r->resizing_) r->off.push_back(line_of(cells, columns));
        return 1;
    }
    VTerm* vt_;
    VTermScreen* screen_;
    bool resizing_ = false;
    // Bytes pass from filter_ to rewriter_ and then into the emulator. Both lambdas and libvterm's
    // callback hold `this`, so a Reference must stay at the address where it was built.
    SgrRewriter rewriter_{
        [this](const char* bytes, size_t size) { vterm_input_write(vt_, bytes, size); }};
    OutputFilter filter_{[this](const char* bytes, size_t size) { rewriter_.write(bytes, size); }};
};

// Gives the same bytes and the same sizes to both emulators. The grid's callback holds `this`, so
// a Pair must not be copied or moved. Feed and resize through the Pair, not through one member, or
// the two sides drift apart.
struct Pair {
    Pair(int rows, int columns) : grid(rows, columns), reference(rows, columns) {
        grid.on_scrolled_off(
            [this](const VTermScreenCell* cells, int n) { off.push_back(line_of(cells, n)); });
    }
    void feed(const std::string& s) {
        grid.feed(s.data(), s.size());
        reference.feed(s);
    }
    void resize(int rows, int columns) {
        grid.resize(rows, columns);
        reference.resize(rows, columns);
    }
    void expect_same(const std::string& where) {
        SCOPED_TRACE(where);
        // The lists grow from construction on, so each call checks again every line scrolled off
        // so far. Lengths come first, because the loop below indexes both lists by the length of
        // one.
        ASSERT_EQ(off.size(), reference.off.size());
        for (size_t i = 0; i < off.size(); ++i)
            ASSERT_EQ(off[i], reference.off[i]) << "line scrolled off " << i;
        for (int row = 0; row < grid.rows(); ++row)
            for (int column = 0; column < grid.columns(); ++column) {
                VTermScreenCell a{}, b{};
                grid.cell(row, column, a);
                reference.cell(row, column, b);
                ASSERT_EQ(look_of(a), look_of(b)) << "cell " << row << "," << column;
            }
        EXPECT_EQ(grid.cursor().row, reference.cursor().row);
        EXPECT_EQ(grid.cursor().column, reference.cursor().col);
    }
    ChildScreen grid;
    Reference reference;
    std::vector<std::string> off;
};

// Screens of the kind vttest draws, and the operations that move cells about.
TEST(ScreenGrid, KeepsWhatLibvtermsScreenKeeps) {
    const struct {
        const char* name;
        // Some literals are split after \x1b, as in "\x1b" "c": a \x escape takes every hex digit
        // that follows, so an unsplit "\x1bc" would be one number and not ESC and c.
        std::string bytes;
    } kCases[] = {
        {"DECALN and erases", "\x1b#8\x1b[5;5H\x1b[1K\x1b[2;1H\x1b[0J\x1b[10;10H\x1b[1J"},
        {"coloured erase", "\x1b[44;33mab\x1b[2K\r\n\x1b[41m\x1b[J\x1b[5;5H\x1b[X\x1b[7X"},
        {"insert and delete characters", "abcdefghij\x1b[1;3H\x1b[2@\x1b[3P\x1b[4h xy\x1b[4l"},
        {"insert and delete lines", "1\r\n2\r\n3\r\n4\r\n\x1b[2;1H\x1b[2L\x1b[1M\x1b[3S\x1b[2T"},
        {"scroll region", "\x1b[3;10r\x1b[10;1H" + std::string(30, '\n') + "x\x1bM\x1bM" +
                              "\x1b[3;1H\x1bM\x1bM\x1b[r"},
        {"scroll region at the top",
         "\x1b[1;10r\x1b[10;1H" + std::string(15, '\n') + "\x1b[r\x1b[25;1H\n\n"},
        {"left and right margins", "\x1b[?69h\x1b[5;20s\x1b[1;1H" + std::string(200, 'w') +
                                       "\x1b[3@\x1b[2P\x1b[2S\x1b[2L\x1b[?69l"},
        {"wide and combining", "日本語\xcc\x81 x\x1b[1;2Hy\x1b[1;5Hz e\xcc\x81\xcc\x82"},
        {"wide at the edge", "\x1b[1;80H日\x1b[2;79H本\x1b[3;1H\x1b[?7l\x1b[3;80H語\x1b[?7h"},
        {"double width lines", "\x1b#6wide\r\n\x1b#3top\r\n\x1b#4bottom\r\n\x1b#5back\x1b[1;1H"
                               "\x1b#5\x1b[24;1H" +
                                   std::string(5, '\n')},
        {"protected cells", "\x1b[1\"qkeep\x1b[0\"qgo\x1b[?2J\x1b[?1K\x1b[2;1Hab\x1b[?2K"},
        {"the alternate screen", "shell\x1b[?1049h\x1b[31mvim\x1b[2J" + std::string(30, '\n') +
                                     "\x1b[?1049lback\x1b[?47hold\x1b[?47l"},
        {"reverse screen", "\x1b[?5hdark\x1b[7minverse" + std::string(30, '\n') + "\x1b[?5l"},
        {"every attribute", "\x1b[1;3;4;5;7;9;21mA\x1b[2;8mB\x1b[4:3;38:2::1:2:3;48;5;200mC"
                            "\x1b[58;5;9;11mD\x1b[0mE\x1b[38;2;9;8;7mF" +
                                std::string(30, '\n')},
        {"full reset", "\x1b[41mx\x1b[?1049h\x1b"
                       "c"},
        {"soft reset", "\x1b[5;9r\x1b[31mx\x1b[!py\n\n"},
        {"tabs and backspace", "a\tb\x1b[3g\tc\x1bHd\r\x1b[2Ie\x1b[Zf\b\bg"},
    };
    for (const auto& c : kCases) {
        // A new pair for each case, since many leave modes, margins or colours set that would
        // change the next one.
        Pair p(25, 80);
        p.feed(c.bytes);
        p.expect_same(c.name);
    }
}

TEST(ScreenGrid, ResizesAsLibvtermsScreenDoes) {
    Pair p(25, 80);
    for (int i = 0; i < 30; ++i)
        p.feed("\x1b[3" + std::to_string(i % 8) + "mline " + std::to_string(i) + " 日本\r\n");
    // From row 24 up to row 19, counted from 0. Five rows then lie below the cursor, just as many
    // as the next resize takes away.
    p.feed("\x1b[5A");
    p.resize(20, 60);
    p.expect_same("shorter and narrower, the cursor above the foot");
    p.resize(30, 100);
    p.expect_same("taller and wider");
    // The main screen is hidden during the next resize. Leaving the alternate screen afterwards
    // shows whether the hidden cells were fitted to 10x40 as well.
    p.feed("\x1b[?1049hfull\x1b[30;1Hfoot");
    p.resize(10, 40);
    p.expect_same("on the alternate screen");
    p.feed("\x1b[?1049l");
    p.expect_same("back");
}

// Random streams: sequences of every kind mixed with text, plain lines and resizes.
TEST(ScreenGrid, RandomStreamsKeepTheSameScreen) {
    // Most pieces that set a mode have a partner that ends it, but the two are drawn
    // independently, so modes pile up and overlap in ways the fixed cases above do not try.
    const std::vector<std::string> kPieces = {
        "\r\n",
        "\n",
        "\r",
        "\b",
        "\t",
        "\x1bM",
        "\x1b"
        "D",
        "\x1b"
        "E",
        "\x1b[H",
        "\x1b[J",
        "\x1b[1J",
        "\x1b[2J",
        "\x1b[K",
        "\x1b[1K",
        "\x1b[2K",
        "\x1b[3@",
        "\x1b[2P",
        "\x1b[2L",
        "\x1b[3M",
        "\x1b[2S",
        "\x1b[2T",
        "\x1b[4X",
        "\x1b[5;15r",
        "\x1b[r",
        "\x1b[1;8r",
        "\x1b[?69h\x1b[3;30s",
        "\x1b[?69l",
        "\x1b[?6h",
        "\x1b[?6l",
        "\x1b[4h",
        "\x1b[4l",
        "\x1b[?7l",
        "\x1b[?7h",
        "\x1b[?1049h",
        "\x1b[?1049l",
        "\x1b[?5h",
        "\x1b[?5l",
        "\x1b#8",
        "\x1b#6",
        "\x1b#3",
        "\x1b#4",
        "\x1b#5",
        "\x1b[1\"q",
        "\x1b[0\"q",
        "\x1b[?J",
        "\x1b[?K",
        "\x1b[31m",
        "\x1b[1;44m",
        "\x1b[0m",
        "\x1b[7m",
        "\x1b[38;5;123m",
        "\x1b[48;2;1;2;3m",
        "\x1b[4:2m",
        "\x1b[2m",
        "日",
        "本",
        "\xcc\x81",
        "é",
        "ж",
        "\x1b(0lqk\x1b(B",
        "\x1b"
        "7",
        "\x1b"
        "8",
        "\x1b[6n",
        "\x1b[10;70H",
        "\x1b[99;99H",
        "\x1b[5G",
        "\x1b[3d",
        "\x1b[2A",
        "\x1b[3B",
        "\x1b[20C",
        "\x1b[9D",
        "\x1b[2E",
        "\x1b[F",
        "\x1b[!p",
    };
    // The seed is fixed so that a failure comes back when the test is run again. All 40 runs draw
    // from one generator, so the stream of a run depends on those before it, and running one alone
    // gives it other bytes.
    std::mt19937 random(20);
    for (int run = 0; run < 40; ++run) {
        Pair p(25, 80);
        for (int step = 0; step < 400; ++step) {
            // Of 100 draws about 45 are a piece from the list, 35 a repeated letter, 18 a block of
            // lines and 2 a resize, which makes some eight resizes in the 400 steps of a run.
            unsigned pick = random() % 100;
            if (pick < 45) {
                p.feed(kPieces[random() % kPieces.size()]);
            } else if (pick < 80) {
                // Up to 89 letters, more than the 80 columns of the starting screen, so some of
                // these wrap or pile up at the edge.
                p.feed(std::string(random() % 90, char('a' + random() % 26)));
            } else if (pick < 98) {
                std::string lines;
                for (unsigned i = random() % 60; i > 0; --i)
                    lines += (i % 4 ? "plain line " + std::to_string(i) : "") + "\r\n";
                p.feed(lines);
            } else {
                // From 3 to 60 rows and 10 to 140 columns. The sequences fed next drop the margins
                // and the scroll region and save the cursor anew, so nothing from the old size
                // stays in force.
                p.resize(int(3 + random() % 58), int(10 + random() % 131));
                // libvterm's screen fails on a scroll region or a saved cursor kept from a
                // larger size.
                p.feed("\x1b[?69l\x1b[r\x1b"
                       "7\x1b[?1048h");
            }
        }
        p.expect_same("run " + std::to_string(run));
        // A failed ASSERT leaves only expect_same, not this test, so the loop has to be stopped
        // here.
        if (testing::Test::HasFatalFailure()) return;
    }
}

} // namespace
} // namespace terminal
