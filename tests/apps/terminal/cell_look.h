// A cell of the emulator's as text, for comparing screens: characters, width, attributes and
// colours.
#pragma once

#include <string>
#include <vterm.h>

namespace terminal {

// Equal cells give equal strings, and a failed comparison prints both values.
inline std::string look_of(const VTermScreenCell& c) {
    auto colour = [](const VTermColor& v) {
        std::string s = std::to_string(v.type) + ":";
        // The type goes in first, since its flags also mark default colours: a default and an
        // explicit colour of the same value stay different.
        if (VTERM_COLOR_IS_INDEXED(&v)) return s + std::to_string(v.indexed.idx);
        return s + std::to_string(v.rgb.red) + "," + std::to_string(v.rgb.green) + "," +
               std::to_string(v.rgb.blue);
    };
    std::string s;
    // A zero ends the characters early, so an empty cell adds none.
    for (int i = 0; i < VTERM_MAX_CHARS_PER_CELL && c.chars[i]; ++i)
        s += std::to_string(c.chars[i]) + ".";
    const VTermScreenCellAttrs& a = c.attrs;
    // Copying the bit-fields into plain integers lets one loop write them.
    const unsigned kValues[] = {unsigned(c.width), a.bold,   a.underline, a.italic, a.blink,
                                a.reverse,         a.strike, a.font,      a.dwl,    a.dhl};
    for (unsigned v : kValues)
        s += std::to_string(v) + "/";
    return s + colour(c.fg) + "/" + colour(c.bg) + " ";
}

} // namespace terminal
