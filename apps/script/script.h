// A key script for the simulated PC: one step a line, parsed in full before anything runs.
//
//   adapter mda|cga|ega|vga     mode 2|3|7     rows 25|43|50     dos 2.11|3.30|5.00|...
//   start [ARGS...]             text FILE      cursor ROW COL    hide-cursor    reads WAY
//   key NAME                    type TEXT      wait N
//   screen   attrs   cursor?   typed   tone?   exit?
//
// Lines starting with # are comments; blank lines are skipped.
#pragma once

#include "platform/sim/machine_config.h"
#include "platform/sim/text_program.h"

#include <stdint.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace script {

// One key: the keys held around it (make codes, in order) and the key itself; or a character that
// the US layout has no key for, typed as the PC types it (Alt and its code on the keypad).
struct KeyPress {
    std::vector<uint8_t> held;
    uint8_t scan = 0;
    std::optional<uint8_t> character; // CP866
};

enum class StepKind {
    adapter,
    mode,
    rows,
    dos,
    start,
    text,
    cursor,
    hide_cursor,
    reads,
    key,
    type,
    wait,
    screen,
    attrs,
    cursor_query,
    typed,
    tone_query,
    exit_query,
};

struct Step {
    int line = 0;
    StepKind kind = StepKind::screen;
    std::string argument; // start: the arguments; text: the file; type: the CP866 text
    unsigned number = 0;  // mode, rows, wait; the row of cursor
    unsigned column = 0;  // cursor
    platform::sim::Adapter adapter = platform::sim::Adapter::vga;
    platform::sim::DosVersion dos{5, 0};
    platform::sim::TextProgram::Reading reading = platform::sim::TextProgram::Reading::bios_read;
    KeyPress key;
};

struct ScriptError {
    int line;
    std::string message;
};

struct Script {
    std::vector<Step> steps;
    std::optional<ScriptError> error; // the first line that is no step
};

Script parse_script(std::string_view text);

// A key by its name: Esc, Enter, Tab, Backspace, Space, Home, End, PgUp, PgDn, Up, Down, Left,
// Right, Del, F1 to F10 or one character, after any of the prefixes Ctrl-, Alt- and Shift-.
std::optional<KeyPress> parse_key_name(std::string_view name);

} // namespace script
