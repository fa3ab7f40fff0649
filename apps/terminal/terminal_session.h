// One run of zant over a terminal program: the simulated PC with ZANT resident and the bridge in
// the foreground, the program in its pseudo-terminal, and the user's terminal.
//
// Everything happens where the PC waits (its idle hook): ticks are given as host time passes, the
// user's keys become keyboard events one key at a time (read before each slice of the program's
// output, so that no amount of output holds a key back; what the PC has no key for goes to the
// program directly, in its turn after the keys before it), the program's output is fed to the
// terminal emulator (not while a pop-up is open: the program underneath is stopped then), its
// screen is copied into video memory, and video memory is drawn on the user's terminal at most
// about 60 times a second. With nothing to do it sleeps until the next timer tick.
#pragma once

#include "apps/terminal/bridge_program.h"
#include "apps/terminal/child_process.h"
#include "apps/terminal/child_screen.h"
#include "apps/terminal/frame_pacer.h"
#include "apps/terminal/key_decoder.h"
#include "apps/terminal/program_keys.h"
#include "apps/terminal/program_modes.h"
#include "apps/terminal/program_output.h"
#include "apps/terminal/screen_mirror.h"
#include "apps/terminal/screen_renderer.h"
#include "apps/terminal/signal_watch.h"
#include "apps/terminal/user_input.h"
#include "apps/terminal/user_terminal.h"
#include "apps/terminal_key.h"
#include "platform/sim/machine.h"

#include <array>
#include <deque>
#include <optional>
#include <string>
#include <vector>

namespace terminal {

struct SessionSetup {
    std::vector<std::string> command;
    std::optional<TerminalKey> hotkey;
    std::string banner;        // what ZANT printed at start-up, CP866
    bool eight_bit_alt = true; // U+00A0 is Alt-Space (xterm's Alt with its default settings)
};

class TerminalSession final : public BridgeHost {
  public:
    TerminalSession(platform::sim::Machine& pc, UserTerminal& user, SignalWatch& signals,
                    SessionSetup setup);

    // Runs until the program ends or zant is told to end. False with `error` when the program
    // cannot be started.
    bool run(std::string& error);

    int exit_code() const { return child_.exit_code(); }
    // The signal that ended zant (SIGTERM, SIGHUP, ...), or 0.
    int ending_signal() const { return ending_signal_; }

    void bridge_started() override;
    void key_read(uint16_t key_word, uint16_t slot) override;

  private:
    bool idle();
    bool popup_open();
    bool give_due_tick(long long now);
    // The next of the user's keys for the PC, or what goes to the program directly; true when
    // the PC has a key to take.
    bool give_next_input();
    // Types `key` on the PC's keyboard; false when the PC has no such key.
    bool type_on_pc(const TerminalKey& key);
    // What the PC has no key for (characters outside CP866, F11 and F12, mouse, focus, pastes):
    // to the program as it asked for it while the window is closed, nowhere while it is open.
    void hand_to_program(const UserInput& input);
    bool keyboard_buffer_empty();
    void send_to_emulator(const EmulatorKey& key);
    // The program's modes for the user's terminal's reports, and the title it set, passed on.
    void pass_reports_on();
    // The program's screen copied into video memory where it lies under the PC's screen, unless
    // a pop-up is open.
    void copy_program_screen();
    void put_pc_cursor(CursorState cursor);
    CursorState shown_cursor();
    // Whether the picture on the user's terminal is behind: what the program or the PC changed,
    // the cursor, a bell, or a terminal whose picture is unknown.
    bool picture_due();
    void draw(long long now);
    void wait_for_host(long long now, bool popup);
    // Feeds a piece of what the program has written to the emulator; true when there was one.
    bool read_program_output();
    // After the program has ended: what it wrote last, for as long as it comes.
    void drain_program_output();
    void read_user_keys(long long now);
    // Takes the signals and reads the user's keys that are waiting, without waiting for any.
    void take_waiting_events(long long now);
    // Too much waits for the program already: the user's terminal is not read meanwhile.
    bool input_held() const;
    void handle_signals();
    void check_size();
    void leave_program_screen();
    void resize_program(TerminalSize size);
    // Keys and replies for the program, written as far as its terminal takes them; the rest waits
    // in `to_program_`, so that a program that neither reads nor stops writing cannot hold zant.
    void write_to_program(const std::string& bytes);
    void flush_to_program();
    bool keyboard_buffer_full();

    platform::sim::Machine& pc_;
    UserTerminal& user_;
    SignalWatch& signals_;
    SessionSetup setup_;

    ChildProcess child_;
    std::optional<ProgramOutput> output_; // after `child_`: its reader ends first
    std::string output_bytes_;            // taken from the reader, fed from `output_at_` on
    size_t output_at_ = 0;
    std::string to_program_;
    ChildScreen screen_{kMinimumRows, kMinimumColumns};
    ScreenMirror mirror_{screen_};
    ScreenRenderer renderer_;
    KeyDecoder decoder_;
    ProgramModes modes_;
    std::vector<UserInput> decoded_;
    std::deque<UserInput> inputs_;
    bool pasting_ = false; // a paste goes to the program (it began while the window was closed)
    // The user's key behind each slot of the BIOS keyboard buffer, for the program to get the key
    // with every modifier the terminal reported.
    std::array<std::optional<TerminalKey>, 16> slot_keys_{};

    uint16_t bridge_psp_ = 0;
    long long start_ms_ = 0;
    unsigned long long ticks_given_ = 0;
    FramePacer pacer_;
    unsigned bells_ = 0;
    bool program_output_closed_ = false;
    bool output_paused_ = false;
    bool too_small_ = false;
    bool stop_ = false;
    int ending_signal_ = 0;
};

// Milliseconds of the monotonic clock.
long long monotonic_ms();

} // namespace terminal
