#include "apps/tmux/popup_session.h"

#include "apps/terminal/cell_convert.h"
#include "apps/terminal/pc_keyboard.h"
#include "apps/terminal/terminal_sequences.h"
#include "platform/bios_data_area.h"
#include "platform/memory_map.h"
#include "platform/ports.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <poll.h>
#include <unistd.h>

namespace tmux {

namespace bda = platform::bda;
namespace sim = platform::sim;
using platform::FarAddress;
using terminal::CursorState;
using terminal::kPcColumns;

namespace {

constexpr char kBridgePath[] = "C:\\BRIDGE.COM";
// ZANT takes the hotkey at the next safe moment; its request lives this many ticks.
constexpr unsigned kActivationTicks = 36;
// The cursor shapes of the BIOS data area (end line low, start line high): the two-line cursor
// of the colour modes, and hidden.
constexpr uint16_t kVisibleCursorShape = 0x0607;
constexpr uint16_t kHiddenCursorShape = 0x2000;
constexpr terminal::TerminalKey kAltSpace =
    terminal::TerminalKey::of(' ', terminal::modifier::kAlt);

FarAddress bios(uint16_t offset) {
    return {offset, bda::kSegment};
}

long long monotonic_ms() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// Milliseconds from the start at which timer tick `n` is due.
long long tick_time_ms(unsigned long long n) {
    return static_cast<long long>(n * 65536ULL * 1000ULL / platform::port_value::kTimerClockHz);
}

// The run of non-blank characters at the cursor, or ending just left of it, as the wrapper finds
// it to place the PC's screen.
void word_at(const terminal::ChildScreen& screen, CursorState cursor, int& start, int& end) {
    auto blank = [&](int column) {
        VTermScreenCell cell;
        screen.cell(cursor.row, column, cell);
        return cell.chars[0] == 0 || cell.chars[0] == ' ';
    };
    for (start = cursor.column; start > 0 && !blank(start - 1); --start) {}
    for (end = cursor.column; end < screen.columns() && !blank(end); ++end) {}
}

CursorState clamped_cursor(const PaneView& view) {
    CursorState c = view.cursor;
    c.row = std::clamp(c.row, 0, view.rows - 1);
    c.column = std::clamp(c.column, 0, view.columns - 1);
    return c;
}

// A half of a wide character whose other half lies outside the pop-up: a space in its style.
terminal::FrameCell lone_half(const terminal::FrameCell& half) {
    terminal::FrameCell c;
    c.style = half.style;
    return c;
}

} // namespace

bool place_needs_text(const PaneView& view) {
    return view.cursor.column >= kPcColumns;
}

int pc_left_column(const PaneView& view, const terminal::ChildScreen* cursor_row) {
    CursorState cursor = clamped_cursor(view);
    int word_start = cursor.column, word_end = cursor.column;
    if (cursor_row && place_needs_text(view))
        word_at(*cursor_row, {0, cursor.column, cursor.visible}, word_start, word_end);
    return terminal::place_pc_window(view.rows, view.columns, terminal::pc_rows_for(view.rows),
                                     cursor.row, cursor.column, word_start, word_end)
        .left;
}

PopupPlace popup_place(const PaneView& view, int left) {
    CursorState cursor = clamped_cursor(view);
    PopupPlace place;
    place.window =
        terminal::place_pc_window(view.rows, view.columns, terminal::pc_rows_for(view.rows),
                                  cursor.row, cursor.column, cursor.column, cursor.column);
    place.window.left = std::clamp(left, 0, view.columns - kPcColumns);
    place.rows = std::min(kWindowRows, view.rows - place.window.top);
    return place;
}

int pc_rows_on_pane(const PaneView& view, const PopupPlace& place) {
    return std::min(place.window.rows, view.rows - place.window.top);
}

// The column right of the PC's screen tells whether a wide character lies across its edge; one
// more takes the rest of each line, as show_pane_text writes it.
int pc_columns_on_pane(const PaneView& view, const PopupPlace& place) {
    return std::min(view.columns, place.window.left + kPcColumns + 2);
}

// The screen holds the pane's rows from the PC's top on, as far to the right as the pop-up needs:
// the mirror and the cursor count from there.
PopupSession::PopupSession(sim::Machine& pc, const PaneView& view, const PopupPlace& place,
                           terminal::ChildScreen& screen, PopupSetup setup)
    : pc_(pc), setup_(std::move(setup)), cursor_(clamped_cursor(view)), mirror_(screen),
      decoder_(terminal::kEscapeTimeMs, setup_.eight_bit_alt), popup_rows_(place.rows),
      pane_frame_(place.rows, screen.columns()), popup_frame_(place.rows, kPcColumns) {
    window_ = place.window;
    cursor_.row -= window_.top;
    window_.top = 0;
}

// Video memory and the cursor as the pane shows them.
void PopupSession::fill_pc_screen() {
    const terminal::PcWindow& w = window_;
    if (pc_.rows() != w.rows) pc_.set_text_rows(w.rows);
    mirror_.place(w, pc_.text_cells());
    int row = std::clamp(cursor_.row - w.top, 0, w.rows - 1);
    int column = std::clamp(cursor_.column - w.left, 0, kPcColumns - 1);
    uint8_t page = pc_.read_byte(bios(bda::kActivePage));
    pc_.write_word(bios(uint16_t(bda::kCursorPositions + 2 * page)), uint16_t((row << 8) | column));
    pc_.write_word(bios(bda::kCursorShape),
                   cursor_.visible ? kVisibleCursorShape : kHiddenCursorShape);
}

bool PopupSession::run(int terminal, std::string& error) {
    terminal_ = terminal;
    write_to_terminal(terminal::seq::kAskExtendedKeys);
    fill_pc_screen();
    pc_.set_sound_hook([this] { ++bells_; });
    pc_.set_idle_hook([this](sim::Machine&) { return idle(); });
    terminal::queue_hotkey(pc_.events());
    start_ms_ = monotonic_ms();
    pc_.run<terminal::BridgeProgram>(kBridgePath, "", sim::LoadOptions{},
                                     static_cast<terminal::BridgeHost&>(*this));
    if (terminal_ >= 0) write_to_terminal(terminal::seq::kEndExtendedKeys);
    error = error_;
    return error_.empty();
}

void PopupSession::bridge_started() {
    bridge_psp_ = pc_.current_psp();
}

void PopupSession::key_read(uint16_t key_word, uint16_t) {
    if (opened_) typed_.push_back(key_word);
}

bool PopupSession::popup_open() {
    return bridge_psp_ != 0 && pc_.current_psp() != bridge_psp_;
}

bool PopupSession::idle() {
    for (;;) {
        long long now = monotonic_ms();
        if (!opened_ && !popup_open()) {
            // Time passes at once until ZANT takes the hotkey.
            if (++activation_ticks_ > kActivationTicks) {
                error_ = "ZANT did not open its window";
                return false;
            }
            pc_.events().tick();
            return true;
        }
        opened_ = true;
        // Closed: the bridge has read all that ZANT typed.
        if (!popup_open()) return false;
        if (give_due_tick(now)) return true;
        draw();
        if (take_keys(now)) return true;
        if (terminal_ < 0) return false; // the pop-up has gone
    }
}

bool PopupSession::give_due_tick(long long now) {
    if (now - start_ms_ < tick_time_ms(ticks_given_ + 1)) return false;
    ++ticks_given_;
    pc_.events().tick();
    return true;
}

bool PopupSession::give_next_key() {
    while (!keys_.empty() && !terminal::keyboard_buffer_full(pc_)) {
        terminal::TerminalKey key = keys_.front();
        keys_.pop_front();
        if (setup_.hotkey && key == *setup_.hotkey) key = kAltSpace;
        if (key == kAltSpace) {
            terminal::queue_hotkey(pc_.events());
            return true;
        }
        if (terminal::queue_pc_keys(key, pc_.events())) return true;
    }
    return false;
}

bool PopupSession::take_keys(long long now) {
    decoder_.expire(now, decoded_);
    for (const terminal::UserInput& input : decoded_)
        if (input.kind == terminal::UserInput::Kind::key) keys_.push_back(input.key);
    decoded_.clear();
    if (give_next_key()) return true;
    long long deadline = start_ms_ + tick_time_ms(ticks_given_ + 1);
    if (decoder_.deadline() >= 0) deadline = std::min(deadline, decoder_.deadline());
    pollfd p{terminal_, POLLIN, 0};
    if (poll(&p, 1, int(std::max(0LL, deadline - now))) <= 0) return false;
    char buffer[4096];
    ssize_t n = read(terminal_, buffer, sizeof buffer);
    if (n == 0 || (n < 0 && errno != EINTR && errno != EAGAIN)) {
        terminal_ = -1; // the pop-up has gone
        return false;
    }
    if (n > 0) decoder_.feed(buffer, size_t(n), monotonic_ms(), decoded_);
    return false;
}

// The pane's picture with video memory over it, as the wrapper composes it, cut to the rows and
// columns of the pop-up.
void PopupSession::draw() {
    sim::Cursor pc_cursor = pc_.cursor();
    mirror_.look(pc_.text_cells(), {pc_cursor.row, pc_cursor.column,
                                    pc_cursor.visible() && pc_cursor.row < popup_rows_});
    if (mirror_.changed()) {
        mirror_.compose_rows(window_.top, pane_frame_);
        for (int r = 0; r < popup_rows_; ++r)
            for (int c = 0; c < kPcColumns; ++c) {
                int column = window_.left + c;
                terminal::FrameCell cell = column < pane_frame_.columns ? pane_frame_.at(r, column)
                                                                        : terminal::FrameCell{};
                if ((c == 0 && cell.width == 0) || (c == kPcColumns - 1 && cell.width == 2))
                    cell = lone_half(cell);
                popup_frame_.at(r, c) = cell;
            }
        popup_frame_.cursor = mirror_.cursor();
        write_to_terminal(renderer_.draw(popup_frame_));
        mirror_.drawn();
    }
    if (bells_ > 0) {
        write_to_terminal(terminal::seq::kBell);
        bells_ = 0;
    }
}

void PopupSession::write_to_terminal(const std::string& bytes) {
    size_t at = 0;
    while (terminal_ >= 0 && at < bytes.size()) {
        ssize_t n = write(terminal_, bytes.data() + at, bytes.size() - at);
        if (n > 0)
            at += size_t(n);
        else if (n < 0 && errno != EINTR && errno != EAGAIN)
            return;
    }
}

} // namespace tmux
