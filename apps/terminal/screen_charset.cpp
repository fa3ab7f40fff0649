/*
 * Converts between Unicode code points and CP866 bytes in both directions, and encodes code points
 * as UTF-8. Towards CP866 a character is tried as ASCII, then in a sorted copy of the table, then
 * among the look-alikes, and ends as '?'. The way back is a plain index into the table.
 */
#include "apps/terminal/screen_charset.h"

#include "dictionary/cp866.h"

#include <algorithm>
#include <array>

namespace terminal {

namespace {

constexpr uint8_t kUnknown = '?';
constexpr uint8_t kSpace = ' ';

struct Pair {
    uint32_t code_point;
    uint8_t byte;
};

// The table's way back, sorted for binary search (the table itself is ordered by byte).
const std::array<Pair, 256>& sorted_table() {
    // Built and sorted on the first call only; C++ makes the initialisation of a local static safe
    // between threads.
    static const std::array<Pair, 256> pairs = [] {
        std::array<Pair, 256> p{};
        for (unsigned i = 0; i < 256; ++i)
            p[i] = {dictionary::cp866::kToUnicode[i], uint8_t(i)};
        std::sort(p.begin(), p.end(),
                  [](const Pair& a, const Pair& b) { return a.code_point < b.code_point; });
        return p;
    }();
    return pairs;
}

// Characters CP866 lacks that programs draw often, by the CP866 character that looks like them.
constexpr Pair kLookAlikes[] = {
    {0x2013, '-'},  {0x2014, '-'},  {0x2018, '\''}, {0x2019, '\''}, {0x201C, '"'},  {0x201D, '"'},
    {0x201E, '"'},  {0x2026, '.'},  {0x2212, '-'},  {0x2501, 0xC4}, {0x2503, 0xB3}, {0x2504, 0xC4},
    {0x2505, 0xC4}, {0x2506, 0xB3}, {0x2507, 0xB3}, {0x2508, 0xC4}, {0x2509, 0xC4}, {0x250A, 0xB3},
    {0x250B, 0xB3}, {0x250F, 0xDA}, {0x2513, 0xBF}, {0x2517, 0xC0}, {0x251B, 0xD9}, {0x2523, 0xC3},
    {0x252B, 0xB4}, {0x2533, 0xC2}, {0x253B, 0xC1}, {0x254B, 0xC5}, {0x254C, 0xC4}, {0x254D, 0xC4},
    {0x254E, 0xB3}, {0x254F, 0xB3}, {0x256D, 0xDA}, {0x256E, 0xBF}, {0x256F, 0xD9}, {0x2570, 0xC0},
    {0x2574, 0xC4}, {0x2576, 0xC4}, {0x2575, 0xB3}, {0x2577, 0xB3},
};

} // namespace

uint8_t screen_byte_of(uint32_t code_point) {
    if (code_point >= 0x20 && code_point < 0x7F) return uint8_t(code_point);
    if (code_point < 0x20 || code_point == 0x7F) return kSpace;
    const auto& table = sorted_table();
    auto it = std::lower_bound(table.begin(), table.end(), code_point,
                               [](const Pair& p, uint32_t c) { return p.code_point < c; });
    // lower_bound gives the first entry not below the code point, which may be a larger one or the
    // end, so equality is still to be tested.
    if (it != table.end() && it->code_point == code_point) return it->byte;
    for (const Pair& p : kLookAlikes)
        if (p.code_point == code_point) return p.byte;
    return kUnknown;
}

uint32_t screen_char_of(uint8_t byte) {
    return byte == 0 ? uint32_t(' ') : dictionary::cp866::kToUnicode[byte];
}

std::string utf8_of_cp866_text(const std::string& cp866) {
    std::string out;
    // Taken as unsigned so that bytes from 0x80 up index the table at 128 to 255 instead of
    // turning negative.
    for (unsigned char c : cp866) {
        // Tested before screen_char_of, which would turn a zero byte into a space; here it passes
        // unchanged.
        if (c < 0x20)
            out += char(c);
        else
            append_utf8(out, screen_char_of(c));
    }
    return out;
}

void append_utf8(std::string& out, uint32_t c) {
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        // The top five bits go into the lead byte and the low six into the next: U+0416 gives 0xC0
        // | 0x10 = 0xD0, then 0x80 | 0x16 = 0x96.
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

} // namespace terminal
