// dictd's base64 numbers as its index holds them, for making dictd databases in fixtures.
#pragma once

#include <cstdint>
#include <string>

namespace fuzz {

// Digits A-Z a-z 0-9 + /, most significant first, no padding ("A" is 0, "BA" is 64).
inline std::string dictd_number(uint64_t value) {
    static const char kDigits[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string digits;
    do {
        digits.insert(digits.begin(), kDigits[value % 64]);
        value /= 64;
    } while (value > 0);
    return digits;
}

} // namespace fuzz
