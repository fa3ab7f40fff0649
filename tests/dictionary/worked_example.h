// The two-record dictionary (cat: кот, dog: собака, default titles) as the format describes it,
// byte for byte, and the texts that go with it.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace dictionary::testing {

inline const std::string kCatTranslation = "\xaa\xae\xe2";             // кот
inline const std::string kDogTranslation = "\xe1\xae\xa1\xa0\xaa\xa0"; // собака

// Offsets of the title bytes behind each title's length: not interpreted, left out of comparisons.
inline bool is_uninterpreted_title_byte(size_t offset) {
    return offset == 25 || offset == 44 || offset == 45;
}

inline std::vector<uint8_t> worked_example() {
    std::vector<uint8_t> b(4067, 0);
    b[0] = 0x1A;
    std::memcpy(&b[1], "ZANT 3.2", 8);
    const std::vector<uint8_t> fixed = {0x05, 0x00, 0x02, 0x00, 0x01, 0x00, 0x09, 0x20, 0x8F, 0xE0,
                                        0xA8, 0xA7, 0xAD, 0xA0, 0xAA, 0x20, 0x00, 0xE3, 0x0F, 0x00,
                                        0x00, 0x0D, 0x20, 0x8A, 0xAE, 0xAC, 0xAC, 0xA5, 0xAD, 0xE2,
                                        0xA0, 0xE0, 0xA8, 0xA9, 0x20, 0x00, 0x00};
    std::copy(fixed.begin(), fixed.end(), b.begin() + 9);
    const std::vector<uint8_t> entries = {0xBC, 0xBE, 0xAB, 0xDF, 0xCE, 0x0F, 0x00, 0x00,
                                          0xBB, 0xB0, 0xB8, 0xDF, 0xD7, 0x0F, 0x00, 0x00};
    std::copy(entries.begin(), entries.end(), b.begin() + 46);
    for (size_t at = 62; at < 4046; at += 8)
        for (size_t k = 0; k < 4; ++k)
            b[at + k] = 0xDF;
    const std::vector<uint8_t> records = {0x03, 0x9C, 0x9E, 0x8B, 0x03, 0x00, 0x55,
                                          0x51, 0x1D, 0x03, 0x9B, 0x90, 0x98, 0x06,
                                          0x00, 0x1E, 0x51, 0x5E, 0x5F, 0x55, 0x5F};
    std::copy(records.begin(), records.end(), b.begin() + 4046);
    return b;
}

} // namespace dictionary::testing
