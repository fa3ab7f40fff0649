/*
 * Carries characters between a program's registers or memory and the BIOS. Output is recorded and
 * then sent through the video interrupt, one byte at a time; keys are taken through the keyboard
 * interrupt, so handlers bound to either take part. The blocking reads share one wait loop, and
 * one line editor serves both the buffered read and reads of the console handle. What a handle
 * read leaves of its line stays in the object for the next such read.
 */
#include "platform/sim/dos_console.h"

#include "platform/bios_functions.h"
#include "platform/dos_functions.h"
#include "platform/interrupt_numbers.h"
#include "platform/sim/machine_parts.h"

namespace platform::sim {

namespace {
constexpr uint8_t kCtrlC = 0x03;
constexpr uint8_t kBackspace = 0x08;
constexpr uint8_t kEnter = 0x0D;
constexpr uint8_t kLineFeed = 0x0A;
constexpr uint8_t kStringEnd = '$';
constexpr uint8_t kHandleLine = 128;
} // namespace

void DosConsole::put(uint8_t character) {
    output_ += char(character);
    Registers regs{};
    regs.set_ah(video_fn::kTeletype);
    regs.set_al(character);
    machine_.interrupt(vec::kVideo, regs);
}

bool DosConsole::key_waiting() {
    Registers regs{};
    regs.set_ah(keyboard_fn::kPeek);
    machine_.interrupt(vec::kKeyboardService, regs);
    return !regs.zero();
}

// DOS's console status looks at the BIOS keyboard buffer itself, not through the keyboard
// service, and returns at once: a program that polls lets time pass in its own loop.
bool DosConsole::key_in_buffer() {
    return !machine_.parts().keyboard.buffer_empty();
}

// As DOS waits for a key: poll the keyboard service, and while nothing waits let resident
// programs use the time through the idle interrupt.
uint16_t DosConsole::wait_key(bool check_break) {
    for (;;) {
        while (!key_waiting()) {
            Registers idle{};
            machine_.interrupt(vec::kDosIdle, idle);
        }
        Registers regs{};
        regs.set_ah(keyboard_fn::kRead);
        machine_.interrupt(vec::kKeyboardService, regs);
        // With check_break set, Ctrl-C never reaches the caller: its interrupt is raised and
        // another key is awaited. Without it, the code is returned like any other key.
        if (!check_break || regs.al() != kCtrlC) return regs.ax;
        Registers ctrl_c{};
        machine_.interrupt(vec::kCtrlC, ctrl_c); // a handler that returns lets the wait go on
    }
}

void DosConsole::display_character(Registers& regs) {
    put(regs.dl());
    regs.set_al(regs.dl());
}

void DosConsole::print_string(Registers& regs) {
    Memory& m = machine_.parts().memory;
    // The offset wraps inside DS, and the bound ends a string that has no '$' after 65535 bytes.
    for (uint16_t i = 0; i < 0xFFFF; ++i) {
        uint8_t c = m.byte({uint16_t(regs.dx + i), regs.ds});
        if (c == kStringEnd) break;
        put(c);
    }
    regs.set_al(kStringEnd);
}

void DosConsole::direct_console(Registers& regs) {
    if (regs.dl() != dos_value::kDirectInput) {
        put(regs.dl());
        regs.set_al(regs.dl());
        return;
    }
    bool waiting = key_in_buffer();
    regs.set_flag(flag::kZero, !waiting);
    if (!waiting) {
        regs.set_al(0);
        return;
    }
    Registers key{};
    key.set_ah(keyboard_fn::kRead);
    machine_.interrupt(vec::kKeyboardService, key);
    regs.set_al(key.al());
}

void DosConsole::read_with_echo(Registers& regs) {
    uint8_t c = uint8_t(wait_key(true));
    put(c);
    regs.set_al(c);
}

void DosConsole::read_raw(Registers& regs) {
    regs.set_al(uint8_t(wait_key(false)));
}
void DosConsole::read_no_echo(Registers& regs) {
    regs.set_al(uint8_t(wait_key(true)));
}

void DosConsole::input_status(Registers& regs) {
    regs.set_al(key_in_buffer() ? 0xFF : 0x00);
}

std::string DosConsole::edit_line(uint8_t capacity) {
    std::string line;
    for (;;) {
        uint8_t c = uint8_t(wait_key(true));
        if (c == kEnter) break;
        if (c == kBackspace) {
            if (!line.empty()) {
                line.pop_back();
                // Backspace only moves the cursor, so the character is overwritten with a blank
                // and the cursor moved back again.
                put(kBackspace);
                put(' ');
                put(kBackspace);
            }
            continue;
        }
        // The capacity includes the Enter: with 4, three characters are accepted, and with 1 only
        // Enter has an effect. Keys without a character (code 0) are dropped.
        if (c == 0 || line.size() + 1 >= capacity) continue; // no room: DOS beeps
        line += char(c);
        put(c);
    }
    put(kEnter);
    return line;
}

void DosConsole::read_line(Registers& regs) {
    Memory& m = machine_.parts().memory;
    FarAddress buffer{regs.dx, regs.ds};
    uint8_t capacity = m.byte(buffer);
    if (capacity == 0) return;
    std::string line = edit_line(capacity);
    m.set_byte(buffer.plus(1), uint8_t(line.size()));
    for (size_t i = 0; i < line.size(); ++i)
        m.set_byte(buffer.plus(uint16_t(2 + i)), uint8_t(line[i]));
    // The count at offset 1 leaves out the Enter. For "ab" the buffer gets 2 at offset 1, the
    // letters at 2 and 3, and 0Dh at 4.
    m.set_byte(buffer.plus(uint16_t(2 + line.size())), kEnter);
}

std::string DosConsole::read_for_handle(uint16_t count) {
    // The keyboard is asked only when the former line is used up. If "abc" is typed and read two
    // bytes at a time, the reads give "ab", "c" with CR, then LF.
    if (pending_input_.empty()) {
        pending_input_ = edit_line(kHandleLine);
        pending_input_ += char(kEnter);
        pending_input_ += char(kLineFeed);
        put(kLineFeed);
    }
    std::string out = pending_input_.substr(0, count);
    pending_input_.erase(0, out.size());
    return out;
}

} // namespace platform::sim
