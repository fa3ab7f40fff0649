// One look-up over a tmux pane: the simulated PC with ZANT resident and the bridge program in the
// foreground, its 80-column screen filled from the pane as the wrapper fills it from a program's
// (and placed on the pane as the wrapper places it), Alt-Space pressed, ZANT's window drawn on the
// terminal of tmux's pop-up over the rows it covers, and the pop-up's keys typed on the PC's
// keyboard until the window closes. What the bridge reads after that (the text ZANT types) is kept
// for the pane's program.
#pragma once

#include "apps/terminal/bridge_program.h"
#include "apps/terminal/child_screen.h"
#include "apps/terminal/key_decoder.h"
#include "apps/terminal/pc_window.h"
#include "apps/terminal/screen_mirror.h"
#include "apps/terminal/screen_renderer.h"
#include "apps/terminal_key.h"
#include "apps/tmux/pane_view.h"
#include "platform/sim/machine.h"

#include <deque>
#include <optional>
#include <string>
#include <vector>

namespace tmux {

struct PopupSetup {
    std::optional<terminal::TerminalKey> hotkey; // a key that stands for Alt-Space
    bool eight_bit_alt = true;                   // U+00A0 is Alt-Space
};

// ZANT's window covers the PC's top rows.
constexpr int kWindowRows = 15;

// The PC's screen on the pane, placed as the wrapper places it on a program's screen, and how
// many of its top rows the pop-up shows.
struct PopupPlace {
    terminal::PcWindow window;
    int rows = kWindowRows;
};

// Whether the PC's left column depends on the text at the cursor (the word at a cursor right of
// the PC's 80 columns), not only on the view.
bool place_needs_text(const PaneView& view);
// The PC's left column on the pane: 0, or around the word at the cursor, for which `cursor_row`
// holds the pane's row of the cursor (a screen of one row) when the place needs the text.
int pc_left_column(const PaneView& view, const terminal::ChildScreen* cursor_row);
// The PC's screen with its left column at `left` (within the pane); its rows follow from the
// cursor's row alone. The pane has at least the PC's 80 columns.
PopupPlace popup_place(const PaneView& view, int left);
// The pane's rows under the PC's screen (from `place.window.top` on) and its columns from 0 up to
// those right of the PC's screen: all of the pane's text that the pop-up needs.
int pc_rows_on_pane(const PaneView& view, const PopupPlace& place);
int pc_columns_on_pane(const PaneView& view, const PopupPlace& place);

class PopupSession final : public terminal::BridgeHost {
  public:
    // `screen` holds the pane's text under the PC's screen (`show_pane_text` of its
    // `pc_rows_on_pane` and `pc_columns_on_pane`), its row 0 the pane's row `place.window.top`;
    // the session reads it while it runs.
    PopupSession(platform::sim::Machine& pc, const PaneView& view, const PopupPlace& place,
                 terminal::ChildScreen& screen, PopupSetup setup);

    // Runs the PC from the hotkey until ZANT's window has closed and the bridge has read what was
    // typed, drawing on and reading keys from `terminal`, the pop-up's. False with `error` when the
    // window could not be shown.
    bool run(int terminal, std::string& error);
    // The key words the bridge read after the window closed.
    const std::vector<uint16_t>& typed() const { return typed_; }

    void bridge_started() override;
    void key_read(uint16_t key_word, uint16_t slot) override;

  private:
    void fill_pc_screen();
    bool popup_open();
    bool idle();
    bool give_due_tick(long long now);
    // Waits for the pop-up's keys until the next tick; true when the PC has a key to take.
    bool take_keys(long long now);
    bool give_next_key();
    void draw();
    void write_to_terminal(const std::string& bytes);

    platform::sim::Machine& pc_;
    PopupSetup setup_;
    terminal::CursorState cursor_;
    // The PC's screen on the pane's rows that the screen holds (its top the screen's row 0).
    terminal::PcWindow window_;
    terminal::ScreenMirror mirror_;
    terminal::ScreenRenderer renderer_;
    terminal::KeyDecoder decoder_;
    std::vector<terminal::UserInput> decoded_;
    std::deque<terminal::TerminalKey> keys_;
    int popup_rows_;

    int terminal_ = -1;
    std::string error_;
    uint16_t bridge_psp_ = 0;
    bool opened_ = false;
    unsigned activation_ticks_ = 0;
    long long start_ms_ = 0;
    unsigned long long ticks_given_ = 0;
    unsigned bells_ = 0;
    std::vector<uint16_t> typed_;
    terminal::Frame pane_frame_, popup_frame_;
};

} // namespace tmux
