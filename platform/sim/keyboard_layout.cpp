/*
 * Works out the key words of a scan code from tables, and the key that types a given character.
 * key_words picks the family of a code: function keys and keypad by range, then the single keys,
 * then the printable ones. stroke_for searches the same two character strings in the other
 * direction, so a change to them changes both results. Nothing here keeps state between calls.
 */
#include "platform/sim/keyboard_layout.h"

#include "platform/scan_codes.h"

#include <array>
#include <cstring>

namespace platform::sim {

namespace {

// Characters of the keys 02h to 35h, alone and with Shift; a space marks a key without one.
constexpr char kNormal[] = "1234567890-=\0\0qwertyuiop[]\0\0asdfghjkl;'`\0\\zxcvbnm,./";
// Both strings are indexed by scan code less 02h and must line up place for place. A NUL stands
// where the code is no printable key, as at 0Eh and 0Fh.
constexpr char kShifted[] = "!@#$%^&*()_+\0\0QWERTYUIOP{}\0\0ASDFGHJKL:\"~\0|ZXCVBNM<>?";
constexpr uint8_t kFirstPrintable = scan::k1;
constexpr uint8_t kLastPrintable = scan::kSlash;

constexpr uint16_t word(uint8_t scan, uint8_t character) {
    return uint16_t(scan << 8 | character);
}

// Ctrl with a printable key: the control characters of the letters and a few punctuation keys.
uint16_t ctrl_word(uint8_t scan, char c) {
    // The letters give 01h to 1Ah: c, at scan code 2Eh, gives 2E03h.
    if (c >= 'a' && c <= 'z') return word(scan, uint8_t(c - 'a' + 1));
    switch (c) {
    case '2':
        // The character is 0 but the word is 0300h, so it does not read as "no key word".
        return word(scan, 0x00);
    case '6':
        return word(scan, 0x1E);
    case '-':
        return word(scan, 0x1F);
    case '[':
        return word(scan, 0x1B);
    case ']':
        return word(scan, 0x1D);
    case '\\':
        return word(scan, 0x1C);
    default:
        return 0;
    }
}

// Alt with a printable key: letters and punctuation give their scan code, the digit row 78h on.
uint16_t alt_word(uint8_t scan) {
    // The key 1 gives 7800h, and = at the end of the row 8300h.
    if (scan >= scan::k1 && scan <= scan::kEquals) return word(uint8_t(scan - scan::k1 + 0x78), 0);
    return word(scan, 0);
}

KeyWords printable(uint8_t scan) {
    size_t i = scan - kFirstPrintable;
    char n = kNormal[i], s = kShifted[i];
    if (n == '\0') return {};
    return {word(scan, uint8_t(n)), word(scan, uint8_t(s)), ctrl_word(scan, n), alt_word(scan)};
}

KeyWords function_key(uint8_t scan) {
    // F10 has i = 9, which gives 5D00h with Shift, 6700h with Ctrl and 7100h with Alt.
    uint8_t i = uint8_t(scan - scan::kF1);
    return {word(scan, 0), word(uint8_t(0x54 + i), 0), word(uint8_t(0x5E + i), 0),
            word(uint8_t(0x68 + i), 0)};
}

// The keypad with Num Lock off: cursor keys; Shift gives the digits; Ctrl its own codes.
KeyWords keypad(uint8_t scan) {
    // Both tables run in scan code order from Home to Delete, 13 places each, with minus and plus
    // in between.
    static constexpr char kDigits[] = "789-456+1230.";
    static constexpr uint8_t kCtrl[] = {0x77, 0x8D, 0x84, 0x8E, 0x73, 0x8F, 0x74,
                                        0x90, 0x75, 0x91, 0x76, 0x92, 0x93};
    size_t i = scan - scan::kHome;
    uint8_t digit = uint8_t(kDigits[i]);
    if (scan == scan::kKeypadMinus || scan == scan::kKeypadPlus)
        return {word(scan, digit), word(scan, digit), word(kCtrl[i], 0), word(scan, 0)};
    // Alt gives no word, because Alt with the keypad digits composes a character code in the
    // keyboard interrupt instead.
    return {word(scan, 0), word(scan, digit), word(kCtrl[i], 0), 0};
}

KeyWords special(uint8_t scan) {
    switch (scan) {
    case scan::kEsc:
        return {0x011B, 0x011B, 0x011B, 0x0100};
    case scan::kBackspace:
        return {0x0E08, 0x0E08, 0x0E7F, 0x0E00};
    case scan::kTab:
        return {0x0F09, 0x0F00, 0x9400, 0xA500};
    case scan::kEnter:
        return {0x1C0D, 0x1C0D, 0x1C0A, 0x1C00};
    case scan::kSpace:
        return {0x3920, 0x3920, 0x3920, 0x3920};
    case scan::kKeypadMultiply:
        return {0x372A, 0x372A, 0x9600, 0x3700};
    case 0x57:
        return {0x8500, 0x8700, 0x8900, 0x8B00}; // F11
    case 0x58:
        return {0x8600, 0x8800, 0x8A00, 0x8C00}; // F12
    default:
        return {};
    }
}

} // namespace

KeyWords key_words(uint8_t scan) {
    if (scan >= scan::kF1 && scan <= scan::kF10) return function_key(scan);
    if (scan >= scan::kHome && scan <= scan::kDelete) return keypad(scan);
    // Backspace, Tab and Enter lie within the printable range, where the strings hold NUL, so the
    // single keys are asked first.
    KeyWords s = special(scan);
    if (s.normal != 0) return s;
    if (scan >= kFirstPrintable && scan <= kLastPrintable) return printable(scan);
    return {};
}

std::optional<uint8_t> keypad_digit(uint8_t scan) {
    // In the order of the scan codes from Home on; -1 marks minus, plus and the point, which are
    // no digits.
    static constexpr int8_t kDigit[] = {7, 8, 9, -1, 4, 5, 6, -1, 1, 2, 3, 0, -1};
    if (scan < scan::kHome || scan > scan::kDelete) return std::nullopt;
    int8_t d = kDigit[scan - scan::kHome];
    if (d < 0) return std::nullopt;
    return uint8_t(d);
}

uint8_t keypad_scan(uint8_t digit) {
    static constexpr uint8_t kScan[] = {
        scan::kInsert,  scan::kEnd,   scan::kDown, scan::kPageDown, scan::kLeft,
        scan::kKeypad5, scan::kRight, scan::kHome, scan::kUp,       scan::kPageUp};
    // The remainder keeps an argument above 9 inside the table.
    return kScan[digit % 10];
}

std::optional<KeyStroke> stroke_for(uint8_t character) {
    if (character == ' ') return KeyStroke{scan::kSpace, false};
    if (character == '\r') return KeyStroke{scan::kEnter, false};
    if (character == '\t') return KeyStroke{scan::kTab, false};
    if (character == 0x1B) return KeyStroke{scan::kEsc, false};
    if (character == '\b') return KeyStroke{scan::kBackspace, false};
    for (uint8_t scan = kFirstPrintable; scan <= kLastPrintable; ++scan) {
        size_t i = scan - kFirstPrintable;
        // Skipping NUL places keeps character 0 from matching a key that has no character. A
        // capital A fails here and matches the shifted string at scan code 1Eh.
        if (kNormal[i] != '\0' && uint8_t(kNormal[i]) == character) return KeyStroke{scan, false};
        if (kShifted[i] != '\0' && uint8_t(kShifted[i]) == character) return KeyStroke{scan, true};
    }
    return std::nullopt;
}

} // namespace platform::sim
