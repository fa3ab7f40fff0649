#include "apps/terminal/child_screen.h"

#include <algorithm>
#include <string>

namespace terminal {

ChildScreen::ChildScreen(int rows, int columns)
    : rows_(rows), columns_(std::max(columns, kNarrowest)), vt_(vterm_new(rows_, columns_)),
      state_(vterm_obtain_state(vt_)), grid_(state_, rows_, columns_) {
    vterm_set_utf8(vt_, 1);
    filter_.set_columns(columns_);
    filter_.on_cursor_restored([this] { keep_cursor_on_screen(false); });
    vterm_output_set_callback(vt_, &ChildScreen::on_output, this);
    // Scrolls are taken whole (so libvterm's moverect fallback is never called); the pen is set
    // attribute by attribute.
    static const VTermStateCallbacks callbacks = {
        .putglyph = &ChildScreen::on_putglyph,
        .movecursor = &ChildScreen::on_movecursor,
        .scrollrect = &ChildScreen::on_scrollrect,
        .moverect = nullptr,
        .erase = &ChildScreen::on_erase,
        .initpen = nullptr,
        .setpenattr = &ChildScreen::on_setpenattr,
        .settermprop = &ChildScreen::on_settermprop,
        .bell = &ChildScreen::on_bell,
        .resize = &ChildScreen::on_resize,
        .setlineinfo = &ChildScreen::on_setlineinfo,
    };
    vterm_state_set_callbacks(state_, &callbacks, this);
    grid_.on_scrolled_off(
        [this](const VTermScreenCell* cells, int columns) { scrolled_off(cells, columns); });
    vterm_state_reset(state_, 1);
}

ChildScreen::~ChildScreen() {
    vterm_free(vt_);
}

void ChildScreen::resize(int rows, int columns) {
    rows_ = rows;
    columns_ = std::max(columns, kNarrowest);
    filter_.set_columns(columns_);
    vterm_set_size(vt_, rows_, columns_);
    keep_cursor_on_screen(true);
    grid_.damage_all();
}

// libvterm moves the cursor up with the rows a smaller screen scrolls off (above the screen when it
// stood higher than their count), keeps the scroll region's top, and restores a cursor saved on a
// larger screen where it was: the margins reset after a resize (as xterm does), the cursor put
// back on the screen.
void ChildScreen::keep_cursor_on_screen(bool reset_margins) {
    VTermPos at;
    vterm_state_get_cursorpos(state_, &at);
    bool off = at.row < 0 || at.row >= rows_ || at.col < 0 || at.col >= columns_;
    if (!off && !reset_margins) return;
    std::string moves = reset_margins ? "\x1b[r" : "";
    moves += "\x1b[" + std::to_string(std::clamp(at.row, 0, rows_ - 1) + 1) + ";" +
             std::to_string(std::clamp(at.col, 0, columns_ - 1) + 1) + "H";
    vterm_input_write(vt_, moves.data(), moves.size());
}

size_t plain_lines_length(const char* bytes, size_t size, int columns) {
    const auto* b = reinterpret_cast<const unsigned char*>(bytes);
    size_t end = 0;
    int width = 0;
    // `end` moves only at a CR LF, so an unfinished last line is left out of the result. The loop
    // also stops when the width reaches `columns`: with 80 columns a line of 79 characters counts,
    // one of 80 does not.
    for (size_t at = 0; at < size && width < columns;) {
        unsigned char c = b[at];
        if (c >= 0x20 && c < 0x7F) {
            ++at;
        } else if ((c == 0xD0 || c == 0xD1) && at + 1 < size && (b[at + 1] & 0xC0) == 0x80) {
            at += 2; // U+0400 to U+047F
        } else if (c == '\r' && at + 1 < size && b[at + 1] == '\n') {
            at += 2;
            end = at;
            width = 0;
            continue;
        } else {
            break;
        }
        ++width;
    }
    return end;
}

bool ChildScreen::skips_plain_lines() const {
    return scrolled_off_ && !filter_.charsets_chosen() && !grid_.alternate() && !grid_.reverse() &&
           cursor().row == rows_ - 1;
}

void ChildScreen::feed(const char* bytes, size_t size) {
    filter_.write(bytes, size);
}

void ChildScreen::feed_filtered(const char* bytes, size_t size) {
    if (plain_lines_length(bytes, size, columns_) == size)
        feed_plain_lines(bytes, size);
    else if (const std::vector<uint32_t>* sgrs = filter_.sgrs_to_look_at())
        rewriter_.write(bytes, size, *sgrs);
    else
        rewriter_.write(bytes, size);
}

void ChildScreen::feed_plain_lines(const char* bytes, size_t size) {
    line_ends_.clear();
    for (size_t at = 0; at < size; ++at)
        if (bytes[at] == '\n') line_ends_.push_back(at + 1);
    // The first line (perhaps the end of one begun before), then two checked ones through the
    // emulator; of the rest, the last rows - 1 stay on the screen, and those before them would
    // scroll off unseen.
    size_t lines = line_ends_.size(), kept = size_t(rows_ - 1);
    if (filter_.charsets_chosen() || !scrolled_off_ || grid_.reverse() || rows_ < 3 ||
        lines <= 3 + kept) {
        rewriter_.write(bytes, size);
        return;
    }
    const size_t* ends = line_ends_.data();
    rewriter_.write(bytes, ends[0]);
    int given = given_;
    rewriter_.write(bytes + ends[0], ends[2] - ends[0]);
    // Two lines scrolled off: the scroll region is the whole of the normal screen.
    CursorState c = cursor();
    glyph_ = grid_.pen_glyph(' ');
    blank_ = grid_.pen_blank();
    if (given_ - given != 2 || c.row != rows_ - 1 || c.column != 0 ||
        !shows_plain_lines(bytes + ends[0], ends[2] - ends[0])) {
        rewriter_.write(bytes + ends[2], size - ends[2]);
        return;
    }
    // What the screen holds above the cursor scrolls off first, then the unseen lines.
    for (int row = 0; row < rows_ - 1; ++row)
        grid_.give_row(row);
    line_.assign(size_t(columns_), blank_);
    line_used_ = 0;
    size_t first_kept = lines - kept;
    for (size_t i = 3; i < first_kept; ++i)
        give_plain_line(bytes + ends[i - 1], ends[i] - ends[i - 1] - 2);
    plain_taken_ += (long long)(first_kept - 3);
    // The screen as the emulator leaves it: the kept lines from the top, the cursor below them.
    static constexpr char kHomeAndErase[] = "\x1b[H\x1b[2J";
    quiet_ = true;
    vterm_input_write(vt_, kHomeAndErase, sizeof kHomeAndErase - 1);
    vterm_input_write(vt_, bytes + ends[first_kept - 1], size - ends[first_kept - 1]);
    quiet_ = false;
}

namespace {

// The next character of plain text, and its length in bytes.
uint32_t plain_char(const unsigned char* b, size_t& length) {
    if (b[0] < 0x80) {
        length = 1;
        return b[0];
    }
    length = 2;
    // D0 90 gives 0x10 << 6 | 0x10 = 0x410, the Cyrillic capital A.
    return uint32_t((b[0] & 0x1F) << 6 | (b[1] & 0x3F));
}

// Field by field: the emulator leaves the padding of its cells unset.
bool same_colour(const VTermColor& a, const VTermColor& b) {
    if (a.type != b.type) return false;
    if (VTERM_COLOR_IS_INDEXED(&a)) return a.indexed.idx == b.indexed.idx;
    return a.rgb.red == b.rgb.red && a.rgb.green == b.rgb.green && a.rgb.blue == b.rgb.blue;
}

bool same_style(const VTermScreenCell& a, const VTermScreenCell& b) {
    const VTermScreenCellAttrs &x = a.attrs, &y = b.attrs;
    return a.width == b.width && x.bold == y.bold && x.underline == y.underline &&
           x.italic == y.italic && x.blink == y.blink && x.reverse == y.reverse &&
           x.strike == y.strike && x.font == y.font && x.dwl == y.dwl && x.dhl == y.dhl &&
           same_colour(a.fg, b.fg) && same_colour(a.bg, b.bg);
}

} // namespace

// The two lines written in the pen's style: blank lines too tell that (so that a run beginning
// with them is taken in as well).
bool ChildScreen::shows_plain_lines(const char* bytes, size_t size) const {
    const auto* b = reinterpret_cast<const unsigned char*>(bytes);
    size_t at = 0;
    VTermScreenCell got;
    for (int row = rows_ - 3; row < rows_ - 1; ++row) {
        int column = 0;
        for (size_t length; b[at] != '\r'; at += length, ++column) {
            cell(row, column, got);
            if (got.chars[0] != plain_char(b + at, length) || got.chars[1] != 0 ||
                !same_style(got, glyph_))
                return false;
        }
        for (; column < columns_; ++column) {
            cell(row, column, got);
            if (got.chars[0] != 0 || !same_style(got, blank_)) return false;
        }
        at += 2;
    }
    return at == size;
}

void ChildScreen::give_plain_line(const char* bytes, size_t size) {
    const auto* b = reinterpret_cast<const unsigned char*>(bytes);
    int column = 0;
    for (size_t at = 0, length; at < size; at += length, ++column) {
        line_[size_t(column)] = glyph_;
        line_[size_t(column)].chars[0] = plain_char(b + at, length);
    }
    // Cells past the new line still hold the previous one: after 10 characters, a line of 4 clears
    // cells 4 to 9. Those beyond are blank already.
    for (int i = column; i < line_used_; ++i)
        line_[size_t(i)] = blank_;
    line_used_ = column;
    scrolled_off_(line_.data(), columns_);
}

void ChildScreen::send_key(VTermKey key, VTermModifier modifiers) {
    vterm_keyboard_key(vt_, key, modifiers);
}

void ChildScreen::send_char(uint32_t code_point, VTermModifier modifiers) {
    vterm_keyboard_unichar(vt_, code_point, modifiers);
}

std::string ChildScreen::take_input() {
    std::string out;
    out.swap(input_);
    return out;
}

void ChildScreen::cell(int row, int column, VTermScreenCell& out) const {
    grid_.cell(row, column, out);
}

CursorState ChildScreen::cursor() const {
    VTermPos pos;
    vterm_state_get_cursorpos(state_, &pos);
    return {pos.row, pos.col, cursor_visible_};
}

int ChildScreen::take_bells() {
    int n = bells_;
    bells_ = 0;
    return n;
}

bool ChildScreen::take_title(std::string& title) {
    if (!title_set_) return false;
    title = title_;
    title_set_ = false;
    return true;
}

void ChildScreen::to_rgb(VTermColor& colour) const {
    vterm_state_convert_color_to_rgb(state_, &colour);
}

void ChildScreen::scrolled_off(const VTermScreenCell* cells, int columns) {
    if (quiet_ || !scrolled_off_) return;
    ++given_;
    scrolled_off_(cells, columns);
}

int ChildScreen::on_putglyph(VTermGlyphInfo* info, VTermPos pos, void* self) {
    static_cast<ChildScreen*>(self)->grid_.put(*info, pos);
    return 1;
}

int ChildScreen::on_scrollrect(VTermRect rect, int downward, int rightward, void* self) {
    static_cast<ChildScreen*>(self)->grid_.scroll(rect, downward, rightward);
    return 1;
}

int ChildScreen::on_erase(VTermRect rect, int selective, void* self) {
    static_cast<ChildScreen*>(self)->grid_.erase(rect, selective != 0);
    return 1;
}

int ChildScreen::on_setpenattr(VTermAttr attr, VTermValue* value, void* self) {
    return static_cast<ChildScreen*>(self)->grid_.set_pen(attr, *value) ? 1 : 0;
}

// Lines moved off the top to keep the cursor's row on a shorter screen are not the program's
// doing: they are not given to the sink.
int ChildScreen::on_resize(int rows, int columns, VTermPos* delta, void* self) {
    auto* s = static_cast<ChildScreen*>(self);
    VTermPos cursor;
    vterm_state_get_cursorpos(s->state_, &cursor);
    s->grid_.resize(rows, columns, cursor, *delta);
    return 1;
}

int ChildScreen::on_setlineinfo(int row, const VTermLineInfo* now, const VTermLineInfo* before,
                                void* self) {
    static_cast<ChildScreen*>(self)->grid_.set_line_info(row, *now, *before);
    return 1;
}

int ChildScreen::on_movecursor(VTermPos, VTermPos, int visible, void* self) {
    static_cast<ChildScreen*>(self)->cursor_visible_ = visible != 0;
    return 1;
}

int ChildScreen::on_settermprop(VTermProp prop, VTermValue* value, void* self) {
    auto* s = static_cast<ChildScreen*>(self);
    if (prop == VTERM_PROP_CURSORVISIBLE) s->cursor_visible_ = value->boolean != 0;
    if (prop == VTERM_PROP_ALTSCREEN) s->grid_.use_alternate(value->boolean != 0);
    if (prop == VTERM_PROP_REVERSE) s->grid_.set_reverse(value->boolean != 0);
    if (prop == VTERM_PROP_TITLE) {
        s->title_ = value->string ? value->string : "";
        s->title_set_ = true;
    }
    return 1;
}

int ChildScreen::on_bell(void* self) {
    ++static_cast<ChildScreen*>(self)->bells_;
    return 1;
}

void ChildScreen::on_output(const char* bytes, size_t size, void* self) {
    static_cast<ChildScreen*>(self)->input_.append(bytes, size);
}

} // namespace terminal
