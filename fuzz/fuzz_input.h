// How a fuzz input carries several files: one byte of options, then the files, separated by a
// marker that ordinary dictionary and text files do not hold.
#pragma once

#include <stddef.h>
#include <stdint.h>
#include <string>
#include <string_view>
#include <vector>

namespace fuzz {

inline constexpr std::string_view kPartSeparator{"\0ZANT-PART\0", 11};

struct FuzzInput {
    uint8_t options = 0;
    std::vector<std::string_view> parts; // exactly as many as asked for; missing ones are empty
};

// The first byte is the options; the rest is cut at the separators into `count` parts, the last
// part taking whatever follows the last separator used.
FuzzInput split_input(const uint8_t* data, size_t size, size_t count);

// The inverse, for making seeds: split_input(join_input(o, p)) gives o and p back.
std::string join_input(uint8_t options, const std::vector<std::string>& parts);

} // namespace fuzz
