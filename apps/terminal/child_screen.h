// The program's screen as a terminal emulator keeps it (libvterm): its output is fed in, the keys
// for it are encoded by the emulator for the modes the program has set, and the emulator's replies
// to the program's queries travel back with the keys. Callbacks only record what changed; cells are
// read when the picture is drawn.
#pragma once

#include "apps/terminal/output_filter.h"
#include "apps/terminal/sgr_rewriter.h"

#include <functional>
#include <string>
#include <vector>
#include <vterm.h>

namespace terminal {

struct ScreenRect {
    int top = 0, left = 0, bottom = 0, right = 0; // bottom and right exclusive
    bool empty() const { return top >= bottom || left >= right; }
};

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
    // The program's terminal has a new size (at least kNarrowest columns); the whole screen is
    // damaged. Lines the emulator
    // moves off the top to keep the cursor on the screen are not reported as scrolled off.
    void resize(int rows, int columns);

    // Called with each line that scrolls off the top of the program's normal screen (never of
    // its alternate screen), before the screen moves up.
    using LineSink = std::function<void(const VTermScreenCell* cells, int columns)>;
    void on_scrolled_off(LineSink sink) { scrolled_off_ = std::move(sink); }

    // The program's output, through zant's filter (output_filter.h). A long run of plain lines (see
    // `plain_lines_length`) that scrolls the whole screen is taken in without the emulator drawing
    // the lines that scroll off unseen: they are given as the emulator would give them, and the
    // screen is left as it would leave it.
    void feed(const char* bytes, size_t size);
    // Whether a run of plain lines fed now is likely taken in so: the program writes at the foot
    // of its normal screen in the usual character set, and the last try did not fail since the
    // program last sent an escape sequence.
    bool skips_plain_lines() const;

    // Keys for the program, encoded for its current modes (application cursor keys and the like).
    void send_key(VTermKey key, VTermModifier modifiers);
    void send_char(uint32_t code_point, VTermModifier modifiers);

    // Bytes for the program's input: encoded keys and the emulator's replies; taken and cleared.
    std::string take_input();
    bool has_input() const { return !input_.empty(); }

    // The cells changed since the last call, as one rectangle (empty when none), and forgets them.
    ScreenRect take_damage();
    // Marks the whole screen as changed.
    void damage_all();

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
    static int on_damage(VTermRect rect, void* self);
    static int on_moverect(VTermRect dest, VTermRect src, void* self);
    static int on_movecursor(VTermPos pos, VTermPos old, int visible, void* self);
    static int on_settermprop(VTermProp prop, VTermValue* value, void* self);
    static int on_bell(void* self);
    static int on_pushline(int columns, const VTermScreenCell* cells, void* self);
    static void on_output(const char* bytes, size_t size, void* self);
    void add_damage(const VTermRect& rect);
    void keep_cursor_on_screen(bool reset_margins);
    // The filtered output: plain lines, or through the SGR rewriter to the emulator.
    void feed_filtered(const char* bytes, size_t size);
    void note_charsets(const char* bytes, size_t size);
    // Feeds `size` bytes of plain lines, skipping what scrolls off unseen when it safely can.
    void feed_plain_lines(const char* bytes, size_t size);
    // Whether the two rows above the cursor hold the plain lines `bytes` in one style, which is
    // then kept for the lines that follow.
    bool shows_plain_lines(const char* bytes, size_t size);
    // Gives the line of plain text `bytes` to the sink, in the style the emulator would write it.
    void give_plain_line(const char* bytes, size_t size);

    int rows_;
    int columns_;
    VTerm* vt_;
    VTermScreen* screen_;
    SgrRewriter rewriter_{
        [this](const char* bytes, size_t size) { vterm_input_write(vt_, bytes, size); }};
    OutputFilter filter_{[this](const char* bytes, size_t size) { feed_filtered(bytes, size); }};
    ScreenRect damage_;
    bool cursor_visible_ = true;
    int bells_ = 0;
    std::string input_;
    LineSink scrolled_off_;
    bool resizing_ = false;
    bool quiet_ = false;         // lines scrolled off are not given: they were given already
    int given_ = 0;              // lines given to the sink, counted
    bool alternate_ = false;     // the program is on its alternate screen
    bool plain_failed_ = false;  // the last run of plain lines had to be emulated
    bool charsets_used_ = false; // the program has chosen a character set: text may not be plain
    char last_byte_ = 0;         // of the last piece of output
    std::vector<size_t> line_ends_;
    std::vector<VTermScreenCell> line_; // a line for the sink
    int line_used_ = 0;                 // cells of `line_` that may not be blank
    VTermScreenCell glyph_{}, blank_{}; // a character and an erased cell as the style writes them
    std::string title_;
    bool title_set_ = false;
};

} // namespace terminal
