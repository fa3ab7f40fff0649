/*
 * Turns one key of the user's terminal into events on the simulated PC's queue. `queue_pc_keys`
 * picks one of three ways: a named key goes by its scan code, a control character by the key
 * combination that gives it, and other characters are typed as text. Whether a key can be given is
 * settled before its first event is queued, so a false result leaves the queue as it was.
 * `keyboard_buffer_full` works apart from this, on the PC's own memory.
 */
#include "apps/terminal/pc_keyboard.h"

#include "apps/terminal/screen_charset.h"
#include "platform/bios_data_area.h"
#include "platform/scan_codes.h"

#include <string>

namespace terminal {

namespace scan = platform::scan;

namespace {

// The result 0 means that there is no such key; `queue_named` tests for it before it queues
// anything.
uint8_t scan_of_named(NamedKey k) {
    switch (k) {
    case NamedKey::up:
        return scan::kUp;
    case NamedKey::down:
        return scan::kDown;
    case NamedKey::left:
        return scan::kLeft;
    case NamedKey::right:
        return scan::kRight;
    case NamedKey::home:
        return scan::kHome;
    case NamedKey::end:
        return scan::kEnd;
    case NamedKey::page_up:
        return scan::kPageUp;
    case NamedKey::page_down:
        return scan::kPageDown;
    case NamedKey::insert:
        return scan::kInsert;
    case NamedKey::del:
        return scan::kDelete;
    case NamedKey::f1:
        return scan::kF1;
    case NamedKey::f2:
        return scan::kF2;
    case NamedKey::f3:
        return scan::kF3;
    case NamedKey::f4:
        return scan::kF4;
    case NamedKey::f5:
        return scan::kF5;
    case NamedKey::f6:
        return scan::kF6;
    case NamedKey::f7:
        return scan::kF7;
    case NamedKey::f8:
        return scan::kF8;
    case NamedKey::f9:
        return scan::kF9;
    case NamedKey::f10:
        return scan::kF10;
    default:
        return 0; // F11 and F12: no such keys on the PC's keyboard
    }
}

// Holds only while the enumerators from f1 to f12 stand together and in order in `NamedKey`.
bool is_function_key(NamedKey k) {
    return k >= NamedKey::f1 && k <= NamedKey::f12;
}

// Presses `scan` with the modifiers of `mods` held around it.
void press_with(uint8_t mods, uint8_t scan_code, platform::sim::EventQueue& events) {
    if (mods & modifier::kCtrl) events.make(scan::kCtrl);
    if (mods & modifier::kAlt) events.make(scan::kAlt);
    if (mods & modifier::kShift) events.make(scan::kLeftShift);
    events.press(scan_code);
    // Modifiers are released in the reverse order of their pressing, each one that was made and no
    // other; one left out would stay held for the keys that follow.
    if (mods & modifier::kShift) events.release(scan::kLeftShift);
    if (mods & modifier::kAlt) events.release(scan::kAlt);
    if (mods & modifier::kCtrl) events.release(scan::kCtrl);
}

// Types `character` (a key of the US layout) with Ctrl or Alt held around it.
void type_with(uint8_t mods, char character, platform::sim::EventQueue& events) {
    // A Shift bit in `mods` has no effect here.
    if (mods & modifier::kCtrl) events.make(scan::kCtrl);
    if (mods & modifier::kAlt) events.make(scan::kAlt);
    events.type(std::string(1, character));
    if (mods & modifier::kAlt) events.release(scan::kAlt);
    if (mods & modifier::kCtrl) events.release(scan::kCtrl);
}

bool queue_named(const TerminalKey& key, platform::sim::EventQueue& events) {
    uint8_t code = scan_of_named(key.named);
    if (code == 0) return false;
    uint8_t mods = key.modifiers;
    // Ctrl outlives the mask: Ctrl-Shift-Left goes out as Ctrl-Left, while Shift-F1 keeps its
    // Shift.
    if (!is_function_key(key.named)) mods &= uint8_t(~(modifier::kShift | modifier::kAlt));
    press_with(mods, code, events);
    return true;
}

// The control characters, by the keys that give them on a PC.
bool queue_control(const TerminalKey& key, platform::sim::EventQueue& events) {
    // Ctrl is not taken from the key's modifiers, since the character itself implies it: the cases
    // below add it where the PC needs it. Shift counts only for Tab.
    uint8_t alt = key.modifiers & modifier::kAlt;
    uint8_t shift = key.modifiers & modifier::kShift;
    switch (key.character) {
    case control::kEnter:
        press_with(alt, scan::kEnter, events);
        return true;
    case control::kLineFeed:
        press_with(alt | modifier::kCtrl, scan::kEnter, events);
        return true;
    case control::kTab:
        press_with(alt | shift, scan::kTab, events);
        return true;
    case control::kEscape:
        press_with(alt, scan::kEsc, events);
        return true;
    case control::kBackspace:
        press_with(alt, scan::kBackspace, events);
        return true;
    case control::kCtrlAt:
        press_with(alt | modifier::kCtrl, scan::k2, events);
        return true;
    case control::kCtrlBackslash:
        press_with(alt | modifier::kCtrl, scan::kBackslash, events);
        return true;
    case control::kCtrlRightBracket:
        press_with(alt | modifier::kCtrl, scan::kRightBracket, events);
        return true;
    case control::kCtrlCaret:
        // On the US layout the caret and the underscore are shifted keys, so Shift is held
        // whatever the user's modifiers say.
        press_with(alt | modifier::kCtrl | modifier::kShift, scan::k6, events);
        return true;
    case control::kCtrlUnderscore:
        press_with(alt | modifier::kCtrl | modifier::kShift, scan::kMinus, events);
        return true;
    default:
        break;
    }
    // Must come after the switch: Tab, Enter and line feed lie in this range too and would
    // otherwise be typed as Ctrl-I, Ctrl-M and Ctrl-J. For example, 0x03 gives 'a' + 3 - 1, which
    // is 'c', typed with Ctrl held.
    if (key.character >= 0x01 && key.character <= 0x1A) { // Ctrl-A to Ctrl-Z
        type_with(alt | modifier::kCtrl, char('a' + key.character - 1), events);
        return true;
    }
    return false;
}

} // namespace

bool queue_pc_keys(const TerminalKey& key, platform::sim::EventQueue& events) {
    // When `named` is set, the key's character is not looked at.
    if (key.named != NamedKey::none) return queue_named(key, events);
    uint32_t c = key.character;
    if (c < control::kSpace || c == control::kBackspace) return queue_control(key, events);
    if (c < 0x80) {
        // Ctrl stays only with a letter whose control character means something else (Ctrl-J).
        type_with(key.modifiers & (modifier::kAlt | modifier::kCtrl), char(c), events);
        return true;
    }
    uint8_t byte = screen_byte_of(c);
    // The way back from the byte must give the same character; this refuses one for which the
    // table gave only a substitute. The key's modifiers are not used on this path.
    if (byte < 0x80 || screen_char_of(byte) != c) return false; // CP866 has no such character
    events.type(std::string(1, char(byte)));
    return true;
}

void queue_hotkey(platform::sim::EventQueue& events) {
    events.chord({scan::kAlt}, scan::kSpace);
}

// The buffer is a ring of two-byte entries in which one slot stays empty, because head equal to
// tail means empty. It is therefore full when the tail's next step would reach the head.
bool keyboard_buffer_full(platform::sim::Machine& pc) {
    namespace bda = platform::bda;
    uint16_t head = pc.read_word({bda::kKeyboardHead, bda::kSegment});
    uint16_t tail = pc.read_word({bda::kKeyboardTail, bda::kSegment});
    // The step wraps at the end: with the usual buffer from 1Eh to 3Eh, a tail at 3Ch goes on to
    // 1Eh, so the buffer is full if the head is there.
    uint16_t next = tail + 2 == bda::kKeyboardBufferEnd ? bda::kKeyboardBuffer : tail + 2;
    return next == head;
}

} // namespace terminal
