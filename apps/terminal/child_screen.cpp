#include "apps/terminal/child_screen.h"

#include <algorithm>

namespace terminal {

ChildScreen::ChildScreen(int rows, int columns)
    : rows_(rows), columns_(columns), vt_(vterm_new(rows, columns)) {
    vterm_set_utf8(vt_, 1);
    vterm_output_set_callback(vt_, &ChildScreen::on_output, this);
    screen_ = vterm_obtain_screen(vt_);
    static const VTermScreenCallbacks callbacks = {
        .damage = &ChildScreen::on_damage,
        .moverect = &ChildScreen::on_moverect,
        .movecursor = &ChildScreen::on_movecursor,
        .settermprop = &ChildScreen::on_settermprop,
        .bell = &ChildScreen::on_bell,
        .resize = nullptr,
        .sb_pushline = &ChildScreen::on_pushline,
        .sb_popline = nullptr,
    };
    vterm_screen_set_callbacks(screen_, &callbacks, this);
    // So that the shell's screen comes back after a full-screen program.
    vterm_screen_enable_altscreen(screen_, 1);
    // Scrolls are merged into one move, other changes into one rectangle, until the next flush.
    vterm_screen_set_damage_merge(screen_, VTERM_DAMAGE_SCROLL);
    vterm_screen_reset(screen_, 1);
    damage_all();
}

ChildScreen::~ChildScreen() {
    vterm_free(vt_);
}

void ChildScreen::resize(int rows, int columns) {
    rows_ = rows;
    columns_ = columns;
    resizing_ = true;
    vterm_set_size(vt_, rows, columns);
    resizing_ = false;
    vterm_screen_flush_damage(screen_);
    damage_all();
}

void ChildScreen::feed(const char* bytes, size_t size) {
    rewriter_.write(bytes, size);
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

ScreenRect ChildScreen::take_damage() {
    vterm_screen_flush_damage(screen_);
    ScreenRect r = damage_;
    damage_ = {};
    return r;
}

void ChildScreen::damage_all() {
    damage_ = {0, 0, rows_, columns_};
}

void ChildScreen::cell(int row, int column, VTermScreenCell& out) const {
    vterm_screen_get_cell(screen_, VTermPos{row, column}, &out);
}

CursorState ChildScreen::cursor() const {
    VTermPos pos;
    vterm_state_get_cursorpos(vterm_obtain_state(vt_), &pos);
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
    vterm_screen_convert_color_to_rgb(screen_, &colour);
}

void ChildScreen::add_damage(const VTermRect& r) {
    if (r.start_row >= r.end_row || r.start_col >= r.end_col) return;
    if (damage_.empty()) {
        damage_ = {r.start_row, r.start_col, r.end_row, r.end_col};
        return;
    }
    damage_.top = std::min(damage_.top, r.start_row);
    damage_.left = std::min(damage_.left, r.start_col);
    damage_.bottom = std::max(damage_.bottom, r.end_row);
    damage_.right = std::max(damage_.right, r.end_col);
}

int ChildScreen::on_damage(VTermRect rect, void* self) {
    static_cast<ChildScreen*>(self)->add_damage(rect);
    return 1;
}

int ChildScreen::on_moverect(VTermRect dest, VTermRect src, void* self) {
    auto* s = static_cast<ChildScreen*>(self);
    s->add_damage(dest);
    s->add_damage(src);
    return 1;
}

int ChildScreen::on_movecursor(VTermPos, VTermPos, int visible, void* self) {
    static_cast<ChildScreen*>(self)->cursor_visible_ = visible != 0;
    return 1;
}

int ChildScreen::on_settermprop(VTermProp prop, VTermValue* value, void* self) {
    auto* s = static_cast<ChildScreen*>(self);
    if (prop == VTERM_PROP_CURSORVISIBLE) s->cursor_visible_ = value->boolean != 0;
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

int ChildScreen::on_pushline(int columns, const VTermScreenCell* cells, void* self) {
    auto* s = static_cast<ChildScreen*>(self);
    if (!s->resizing_ && s->scrolled_off_) s->scrolled_off_(cells, columns);
    return 1;
}

void ChildScreen::on_output(const char* bytes, size_t size, void* self) {
    static_cast<ChildScreen*>(self)->input_.append(bytes, size);
}

} // namespace terminal
