#include "apps/terminal/terminal_session.h"

#include "apps/terminal/pc_keyboard.h"
#include "apps/terminal/program_keys.h"
#include "apps/terminal/program_reports.h"
#include "apps/terminal/screen_charset.h"
#include "apps/terminal/terminal_sequences.h"
#include "apps/terminal/window_title.h"
#include "platform/bios_data_area.h"
#include "platform/ports.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <ctime>
#include <poll.h>
#include <unistd.h>

namespace terminal {

namespace bda = platform::bda;
namespace sim = platform::sim;
using platform::FarAddress;

namespace {

constexpr char kBridgePath[] = "C:\\BRIDGE.COM";
constexpr char kProgramTerm[] = "xterm-256color";
// The program's output is fed to the emulator in pieces of this size (a run of plain lines that
// it takes in without emulating most of them, in one piece).
constexpr size_t kFeedPiece = 4 * 1024;
// While this much waits for the program, or this many of the user's keys and reports wait for
// their turn, the user's terminal is not read: as with a program on the terminal itself, a paste
// into a program that does not read waits in the terminal, not in zant's memory.
constexpr size_t kToProgramLimit = 64 * 1024;
constexpr size_t kInputsLimit = 4096;
// How long the output of a program that has ended may still take to arrive.
constexpr long long kLastOutputMs = 200;
// The cursor shapes the program's cursor is given in the BIOS data area (end line low, start
// line high): the two-line cursor of the colour modes, and hidden.
constexpr uint16_t kVisibleCursorShape = 0x0607;
constexpr uint16_t kHiddenCursorShape = 0x2000;

FarAddress bios(uint16_t offset) {
    return {offset, bda::kSegment};
}

// Milliseconds from the start at which timer tick `n` is due (the timer runs at 1193182 Hz /
// 65536).
long long tick_time_ms(unsigned long long n) {
    return static_cast<long long>(n * 65536ULL * 1000ULL / platform::port_value::kTimerClockHz);
}

size_t slot_index(uint16_t slot) {
    return size_t((slot - bda::kKeyboardBuffer) / 2) % 16;
}

// What ZANT printed (CP866, lines ending in CR LF) as UTF-8 for the program's screen.
std::string banner_text(const std::string& cp866) {
    std::string out = utf8_of_cp866_text(cp866);
    if (!out.empty() && out.back() != '\n') out += "\r\n";
    return out;
}

constexpr TerminalKey kAltSpace = TerminalKey::of(' ', modifier::kAlt);

const char kTooSmall[] = "zant needs a terminal of at least 80 columns and 24 rows.";

// The run of non-blank characters at the cursor, or ending just left of it: the columns from
// `start` to `end` (exclusive), empty when there is none.
void word_at_cursor(const ChildScreen& screen, CursorState cursor, int& start, int& end) {
    auto blank = [&](int column) {
        VTermScreenCell cell;
        screen.cell(cursor.row, column, cell);
        return cell.chars[0] == 0 || cell.chars[0] == ' ';
    };
    start = cursor.column;
    while (start > 0 && !blank(start - 1))
        --start;
    end = cursor.column;
    while (end < screen.columns() && !blank(end))
        ++end;
}

} // namespace

long long monotonic_ms() {
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1000LL + t.tv_nsec / 1000000;
}

TerminalSession::TerminalSession(sim::Machine& pc, UserTerminal& user, SignalWatch& signals,
                                 SessionSetup setup)
    : pc_(pc), user_(user), signals_(signals), setup_(std::move(setup)),
      decoder_(kEscapeTimeMs, setup_.eight_bit_alt) {}

bool TerminalSession::run(std::string& error) {
    TerminalSize size = user_.size();
    if (!child_.start(setup_.command, size.columns, size.rows, kProgramTerm, error)) return false;
    output_.emplace(child_.master());
    screen_.on_scrolled_off([this](const VTermScreenCell* cells, int columns) {
        renderer_.scrolled_off(cells, columns);
    });
    resize_program(size);
    user_.write(renderer_.take_over(size.rows, size.columns));
    std::string banner = banner_text(setup_.banner);
    screen_.feed(banner.data(), banner.size());
    start_ms_ = monotonic_ms();
    check_size();
    pass_reports_on();
    pc_.set_sound_hook([this] { ++bells_; });
    pc_.set_idle_hook([this](sim::Machine&) { return idle(); });
    pc_.run<BridgeProgram>(kBridgePath, "", sim::LoadOptions{}, static_cast<BridgeHost&>(*this));
    if (!too_small_) leave_program_screen();
    return true;
}

// What the terminal keeps when zant ends: the program's screen, without a window that was open,
// and its cursor.
void TerminalSession::leave_program_screen() {
    if (popup_open()) {
        mirror_.show_program_alone();
        mirror_.look({}, screen_.cursor());
        user_.write(renderer_.draw(mirror_));
    }
    user_.write(renderer_.leave(screen_.cursor()));
}

void TerminalSession::bridge_started() {
    bridge_psp_ = pc_.current_psp();
}

bool TerminalSession::popup_open() {
    return bridge_psp_ != 0 && pc_.current_psp() != bridge_psp_;
}

bool TerminalSession::idle() {
    for (;;) {
        long long now = monotonic_ms();
        // Keys first: what the user typed is taken before the next slice of the program's output.
        take_waiting_events(now);
        if (stop_) return false;
        decoder_.expire(now, decoded_);
        inputs_.insert(inputs_.end(), decoded_.begin(), decoded_.end());
        decoded_.clear();
        if (give_due_tick(now) || give_next_input()) return true;
        if (child_.exited()) {
            drain_program_output();
            copy_program_screen();
            draw(now);
            return false;
        }
        if (pacer_.due(now) && picture_due()) draw(now);
        // One piece of the program's output at a time, so that the picture, the keys and the
        // clock keep their turns while a program writes without pause.
        if (!popup_open() && read_program_output()) continue;
        wait_for_host(now, popup_open());
    }
}

bool TerminalSession::give_due_tick(long long now) {
    if (now - start_ms_ < tick_time_ms(ticks_given_ + 1)) return false;
    ++ticks_given_;
    pc_.events().tick();
    return true;
}

bool TerminalSession::keyboard_buffer_full() {
    uint16_t head = pc_.read_word(bios(bda::kKeyboardHead));
    uint16_t tail = pc_.read_word(bios(bda::kKeyboardTail));
    uint16_t next = tail + 2 == bda::kKeyboardBufferEnd ? bda::kKeyboardBuffer : tail + 2;
    return next == head;
}

bool TerminalSession::keyboard_buffer_empty() {
    return pc_.read_word(bios(bda::kKeyboardHead)) == pc_.read_word(bios(bda::kKeyboardTail));
}

bool TerminalSession::give_next_input() {
    while (!inputs_.empty()) {
        const UserInput& input = inputs_.front();
        if (input.kind == UserInput::Kind::key) {
            if (keyboard_buffer_full()) return false;
            if (type_on_pc(input.key)) {
                inputs_.pop_front();
                return true;
            }
        }
        // In its turn: after the program has had every key typed before it.
        if (!keyboard_buffer_empty()) return false;
        hand_to_program(input);
        inputs_.pop_front();
    }
    return false;
}

bool TerminalSession::type_on_pc(const TerminalKey& key) {
    if (!popup_open()) copy_program_screen(); // ZANT picks its word from the screen as it is now
    uint16_t tail = pc_.read_word(bios(bda::kKeyboardTail));
    bool hotkey = setup_.hotkey && key == *setup_.hotkey;
    if ((hotkey || key == kAltSpace) && too_small_)
        return true; // taken, and dropped: no window where the user cannot see it
    if (hotkey)
        queue_hotkey(pc_.events());
    else if (!queue_pc_keys(key, pc_.events()))
        return false;
    slot_keys_[slot_index(tail)] = key;
    return true;
}

void TerminalSession::hand_to_program(const UserInput& input) {
    using Kind = UserInput::Kind;
    const ReportModes& modes = modes_.modes();
    bool open = popup_open();
    switch (input.kind) {
    case Kind::key:
        if (open) return; // the window takes only the keys of the PC
        if (input.key.named != NamedKey::none)
            send_to_emulator(emulator_key_of(input.key));
        else
            write_to_program(character_bytes(input.key));
        return;
    case Kind::mouse:
        if (!open) write_to_program(mouse_for_program(input.mouse, modes));
        return;
    case Kind::focus_in:
    case Kind::focus_out:
        if (!open) write_to_program(focus_for_program(input.kind == Kind::focus_in, modes));
        return;
    case Kind::paste_start:
        pasting_ = !open;
        if (pasting_) write_to_program(paste_start_for_program(modes));
        return;
    case Kind::paste_text:
        if (pasting_) write_to_program(input.text);
        return;
    case Kind::paste_end:
        if (pasting_) write_to_program(paste_end_for_program(modes));
        pasting_ = false;
        return;
    }
}

void TerminalSession::key_read(uint16_t key_word, uint16_t slot) {
    std::optional<TerminalKey>& behind = slot_keys_[slot_index(slot)];
    std::optional<EmulatorKey> key;
    if ((key_word >> 8) != 0 && behind)
        key = emulator_key_of(*behind);
    else
        key = emulator_key_of_word(key_word);
    behind.reset();
    if (key) send_to_emulator(*key);
}

void TerminalSession::send_to_emulator(const EmulatorKey& key) {
    if (key.named)
        screen_.send_key(key.key, key.modifiers);
    else
        screen_.send_char(key.character, key.modifiers);
    write_to_program(screen_.take_input());
}

void TerminalSession::copy_program_screen() {
    // ZANT's window is in video memory: what the program changes waits until it has closed.
    if (popup_open()) return;
    // The text mode that the terminal's height allows, also after a resize under a pop-up.
    int pc_rows = pc_rows_for(screen_.rows());
    if (pc_.rows() != pc_rows) pc_.set_text_rows(pc_rows);
    CursorState c = screen_.cursor();
    int word_start = 0, word_end = 0;
    word_at_cursor(screen_, c, word_start, word_end);
    PcWindow window = place_pc_window(screen_.rows(), screen_.columns(), pc_.rows(), c.row,
                                      c.column, word_start, word_end);
    if (mirror_.needs_place(window))
        mirror_.place(window, pc_.text_cells());
    else
        mirror_.copy(pc_.text_cells());
    put_pc_cursor(c);
    bells_ += unsigned(screen_.take_bells());
}

// The program's cursor in the BIOS data area, where it lies on the PC's screen.
void TerminalSession::put_pc_cursor(CursorState c) {
    const PcWindow& w = mirror_.window();
    int row = std::clamp(c.row - w.top, 0, w.rows - 1);
    int column = std::clamp(c.column - w.left, 0, kPcColumns - 1);
    uint16_t position = uint16_t((row << 8) | column);
    uint16_t shape = c.visible ? kVisibleCursorShape : kHiddenCursorShape;
    uint8_t page = pc_.read_byte(bios(bda::kActivePage));
    pc_.write_word(bios(uint16_t(bda::kCursorPositions + 2 * page)), position);
    pc_.write_word(bios(bda::kCursorShape), shape);
}

// The cursor the user sees: the program's, or while a pop-up is open the PC's.
CursorState TerminalSession::shown_cursor() {
    if (!popup_open()) return screen_.cursor();
    sim::Cursor c = pc_.cursor();
    const PcWindow& w = mirror_.window();
    return {c.row + w.top, c.column + w.left, c.visible()};
}

bool TerminalSession::picture_due() {
    if (too_small_) return false;
    mirror_.look(pc_.text_cells(), shown_cursor());
    return mirror_.changed() || bells_ > 0 || !renderer_.valid();
}

void TerminalSession::draw(long long now) {
    copy_program_screen();
    if (too_small_) return;
    // The renderer draws only the rows that changed, and of them what differs from the picture
    // before: nothing when nothing did.
    mirror_.look(pc_.text_cells(), shown_cursor());
    std::string out = renderer_.draw(mirror_);
    mirror_.drawn();
    if (bells_ > 0) {
        out += seq::kBell;
        bells_ = 0;
    }
    if (out.empty()) return;
    user_.write(out);
    pacer_.sent(now);
}

void TerminalSession::wait_for_host(long long now, bool popup) {
    long long deadline = start_ms_ + tick_time_ms(ticks_given_ + 1);
    if (decoder_.deadline() >= 0) deadline = std::min(deadline, decoder_.deadline());
    if (picture_due()) deadline = std::min(deadline, pacer_.next_ms());
    int timeout = int(std::max(0LL, deadline - now));
    pollfd fds[4] = {{signals_.fd(), POLLIN, 0},
                     {user_.input(), POLLIN, 0},
                     {output_->ready_fd(), POLLIN, 0},
                     {child_.master(), POLLOUT, 0}};
    if (to_program_.empty()) fds[3].fd = -1; // poll leaves out a negative descriptor
    if (input_held()) fds[1].fd = -1;
    // While a pop-up is open the program underneath is stopped: its output waits.
    if (popup != output_paused_) output_->pause(output_paused_ = popup);
    if (popup || program_output_closed_) fds[2].fd = -1;
    if (poll(fds, 4, timeout) <= 0) return;
    if (fds[0].revents) handle_signals();
    if (fds[1].revents) read_user_keys(monotonic_ms());
    if (fds[3].revents) flush_to_program();
}

bool TerminalSession::read_program_output() {
    if (output_at_ == output_bytes_.size()) {
        output_bytes_.clear();
        output_at_ = 0;
        output_->take(output_bytes_);
    }
    bool got = output_at_ < output_bytes_.size();
    if (got) {
        // A run of plain lines goes in one piece when most of it is taken in without emulation.
        const char* at = output_bytes_.data() + output_at_;
        size_t rest = output_bytes_.size() - output_at_;
        size_t piece = std::min(kFeedPiece, rest);
        if (screen_.skips_plain_lines())
            piece = std::max(piece, plain_lines_length(at, rest, screen_.columns()));
        pacer_.output_came(monotonic_ms());
        modes_.feed(at, piece);
        screen_.feed(at, piece);

        output_at_ += piece;
        pass_reports_on();
    }
    // The emulator's replies to the program's queries.
    if (screen_.has_input()) write_to_program(screen_.take_input());
    if (output_at_ == output_bytes_.size() && output_->finished()) {
        program_output_closed_ = true;
        child_.poll_exit();
    }
    return got;
}

void TerminalSession::pass_reports_on() {
    ReportModes asked = modes_.modes();
    // Pastes always come bracketed, so that zant can tell them from keys: passed on whole to the
    // program (bracketed only when it asked), or dropped while the window is open.
    asked.paste = true;
    user_.ask_reports(asked);
    std::string title;
    if (screen_.take_title(title)) user_.write(title_sequence(title));
}

void TerminalSession::drain_program_output() {
    output_->pause(output_paused_ = false);
    long long end = monotonic_ms() + kLastOutputMs;
    // Until its side closes, or for a while only when something else holds it open.
    while (!program_output_closed_ && monotonic_ms() < end) {
        if (read_program_output()) continue;
        pollfd p{output_->ready_fd(), POLLIN, 0};
        poll(&p, 1, int(std::max(0LL, end - monotonic_ms())));
    }
}

bool TerminalSession::input_held() const {
    return to_program_.size() >= kToProgramLimit || inputs_.size() >= kInputsLimit;
}

// One system call between two slices of the program's output, not one for each descriptor.
void TerminalSession::take_waiting_events(long long now) {
    pollfd fds[2] = {{signals_.fd(), POLLIN, 0}, {user_.input(), POLLIN, 0}};
    if (input_held()) fds[1].fd = -1; // poll leaves out a negative descriptor
    if (poll(fds, 2, 0) <= 0) return;
    if (fds[0].revents) handle_signals();
    if (fds[1].revents && !stop_) read_user_keys(now);
}

void TerminalSession::read_user_keys(long long now) {
    char buffer[4096];
    ssize_t n = read(user_.input(), buffer, sizeof buffer);
    if (n == 0 || (n < 0 && errno != EINTR && errno != EAGAIN)) {
        ending_signal_ = SIGHUP; // the user's terminal has gone
        stop_ = true;
        return;
    }
    if (n > 0) {
        pacer_.key_typed(now);
        decoder_.feed(buffer, size_t(n), now, decoded_);
        inputs_.insert(inputs_.end(), decoded_.begin(), decoded_.end());
        decoded_.clear();
    }
}

void TerminalSession::handle_signals() {
    while (int s = signals_.next()) {
        if (s == SIGCHLD) {
            child_.poll_exit();
        } else if (s == SIGCONT) {
            // Stopped and continued from outside: the shell had the terminal meanwhile.
            user_.reenter();
            check_size();
        } else if (s == SIGWINCH) {
            check_size();
        } else {
            ending_signal_ = s;
            stop_ = true;
            user_.hurry(); // whatever the terminal does, zant ends within about a second
        }
    }
}

void TerminalSession::check_size() {
    TerminalSize size = user_.size();
    too_small_ = size.columns < kMinimumColumns || size.rows < kMinimumRows;
    renderer_.invalidate();
    if (too_small_) {
        user_.write(std::string(seq::kDefaultStyle) + seq::kCursorHome + kTooSmall +
                    seq::kEraseBelow);
        return;
    }
    if (size.rows != screen_.rows() || size.columns != screen_.columns()) resize_program(size);
}

// The program and its screen at the terminal's size; the PC's screen follows at the next copy.
// While a pop-up is open the PC keeps its rows and its window, moved only as far as it must be to
// stay whole.
void TerminalSession::resize_program(TerminalSize size) {
    child_.resize(size.columns, size.rows);
    screen_.resize(size.rows, size.columns);
    if (!popup_open()) return;
    PcWindow w = mirror_.window();
    w.top = std::min(w.top, std::max(0, size.rows - w.rows));
    w.left = std::min(w.left, size.columns - kPcColumns);
    mirror_.move(w);
}

void TerminalSession::write_to_program(const std::string& bytes) {
    to_program_ += bytes;
    flush_to_program();
}

void TerminalSession::flush_to_program() {
    if (to_program_.empty()) return;
    ssize_t n = child_.write_some(to_program_.data(), to_program_.size());
    if (n < 0)
        to_program_.clear(); // the program's side has closed: nobody will read them
    else
        to_program_.erase(0, size_t(n));
}

} // namespace terminal
