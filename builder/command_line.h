// VocMake's command line: source, dictionary, and two optional titles.
#pragma once

#include "builder/build_state.h"

#include <stddef.h>
#include <stdint.h>
#include <string>
#include <vector>

namespace builder {

// Fills the names and the titles of `state` from the operands (the arguments that are not
// options); too few end the program with the usage.
void parse_command_line(const std::vector<std::string>& operands, BuildState& state);

// A title as stored: its characters cut to the capacity, then one space put in front (a title at
// its limit loses its last character) and one behind when there is room.
template <size_t N>
dictionary::LengthString<N> spaced_title(const dictionary::LengthString<N>& text) {
    dictionary::LengthString<N> title;
    title.push_back(dictionary::kSpace);
    for (size_t i = 0; i < text.length(); ++i)
        title.push_back(text[i]);
    title.push_back(dictionary::kSpace);
    return title;
}

} // namespace builder
