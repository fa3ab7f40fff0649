// The program's screen as a terminal emulator keeps it: libvterm's state layer reads the output and
// zant's own grid of cells (`ScreenGrid`) keeps what it writes; the keys for the program are
// encoded by the emulator for the modes the program has set, and the emulator's replies to the
// program's queries travel back with the keys.
#pragma once

#include "apps/terminal/output_filter.h"
#include "apps/terminal/screen_grid.h"
#include "apps/terminal/sgr_rewriter.h"

#include <functional>
#include <string>
#include <vector>
#include <vterm.h>

namespace terminal {

struct CursorState {
    int row = 0;
    int column = 0;
    bool visible = true;
};

// The length of the run of plain lines that `bytes` begins with: lines of printable ASCII and
// Cyrillic letters (characters of one column that combine with nothing), each shorter than
// `columns` and ended by CR LF. The first of them may be the end of a line begun before.
size_t plain_lines_length(const char* bytes, size_t size, int columns);

class ChildScreen {
  public:
    ChildScreen(int rows, int columns);
    ChildScreen(const ChildScreen&) = delete;
    ChildScreen& operator=(const ChildScreen&) = delete;
    ~ChildScreen();

    // The narrowest screen: libvterm writes outside a narrower row (a character two columns wide
    // on a line of double width).
    static constexpr int kNarrowest = 4;

    int rows() const { return rows_; }
    int columns() const { return columns_; }
    // The program's terminal has a new size; every row is marked changed. Lines the emulator
    // moves off the top to keep the cursor on the screen are not reported as scrolled off.
    void resize(int rows, int columns);

    // Called with each line that scrolls off the top of the program's normal screen (never of
    // its alternate screen), before the screen moves up.
    using LineSink = ScreenGrid::LineSink;
    void on_scrolled_off(LineSink sink) { scrolled_off_ = std::move(sink); }

    // The program's output, through zant's filter (output_filter.h): everything it writes reaches
    // the emulator here. A long run of plain
    // lines (see `plain_lines_length`) that scrolls the whole screen is taken in without the
    // emulator drawing the lines that scroll off unseen: they are given as the emulator would give
    // them, and the screen is left as it would leave it.
    void feed(const char* bytes, size_t size);
    // Whether a run of plain lines fed now is likely taken in so: the program writes at the foot
    // of its normal screen, not reversed, in the usual character set. Should a run's check fail,
    // that run is emulated, and only that run.
    bool skips_plain_lines() const;
    // Lines of plain text taken in without emulating them, counted.
    long long plain_lines_taken() const { return plain_taken_; }

    // Keys for the program, encoded for its current modes (application cursor keys and the like).
    void send_key(VTermKey key, VTermModifier modifiers);
    void send_char(uint32_t code_point, VTermModifier modifiers);

    // Bytes for the program's input: encoded keys and the emulator's replies; taken and cleared.
    std::string take_input();
    bool has_input() const { return !input_.empty(); }

    // The rows the emulator changes are marked in `changes` (none when null).
    void report_changes_to(ScreenChanges* changes) { grid_.report_changes_to(changes); }

    void cell(int row, int column, VTermScreenCell& out) const;
    CursorState cursor() const;
    // Bell characters the program sent since the last call.
    int take_bells();
    // The window title the program set since the last call (UTF-8, as the program wrote it); false
    // when it set none.
    bool take_title(std::string& title);
    // An indexed colour as the emulator's palette gives it in RGB.
    void to_rgb(VTermColor& colour) const;

  private:
    static int on_putglyph(VTermGlyphInfo* info, VTermPos pos, void* self);
    static int on_scrollrect(VTermRect rect, int downward, int rightward, void* self);
    static int on_erase(VTermRect rect, int selective, void* self);
    static int on_setpenattr(VTermAttr attr, VTermValue* value, void* self);
    static int on_resize(int rows, int columns, VTermPos* delta, void* self);
    static int on_setlineinfo(int row, const VTermLineInfo* now, const VTermLineInfo* before,
                              void* self);
    static int on_movecursor(VTermPos pos, VTermPos old, int visible, void* self);
    static int on_settermprop(VTermProp prop, VTermValue* value, void* self);
    static int on_bell(void* self);
    static void on_output(const char* bytes, size_t size, void* self);
    void scrolled_off(const VTermScreenCell* cells, int columns);
    void keep_cursor_on_screen(bool reset_margins);
    // The filtered output: plain lines, or through the SGR rewriter to the emulator.
    void feed_filtered(const char* bytes, size_t size);
    // Feeds `size` bytes of plain lines, skipping what scrolls off unseen when it safely can.
    void feed_plain_lines(const char* bytes, size_t size);
    // Whether the two rows above the cursor hold the plain lines `bytes` in one style, which is
    // then kept for the lines that follow.
    bool shows_plain_lines(const char* bytes, size_t size) const;
    // Gives the line of plain text `bytes` to the sink, in the style the emulator would write it.
    void give_plain_line(const char* bytes, size_t size);

    int rows_;
    int columns_;
    VTerm* vt_;
    VTermState* state_;
    ScreenGrid grid_;
    SgrRewriter rewriter_{
        [this](const char* bytes, size_t size) { vterm_input_write(vt_, bytes, size); }};
    OutputFilter filter_{[this](const char* bytes, size_t size) { feed_filtered(bytes, size); }};
    bool cursor_visible_ = true;
    int bells_ = 0;
    std::string input_;
    LineSink scrolled_off_;
    bool quiet_ = false;        // lines scrolled off are not given: they were given already
    int given_ = 0;             // lines given to the sink, counted
    long long plain_taken_ = 0; // lines taken in without emulating them
    std::vector<size_t> line_ends_;
    std::vector<VTermScreenCell> line_; // a line for the sink
    int line_used_ = 0;                 // cells of `line_` that may not be blank
    VTermScreenCell glyph_{}, blank_{}; // a character and an erased cell as the style writes them
    std::string title_;
    bool title_set_ = false;
};

} // namespace terminal
