// The tools' console: CP866 texts shown on the Linux console as UTF-8, and the fatal-error exit.
#pragma once

#include "dictionary/cp866.h"

#include <stddef.h>
#include <stdint.h>
#include <string>
#include <string_view>

namespace dictionary::console {

constexpr uint8_t kBell = 0x07;
constexpr char kLineEnd[] = "\r\n";

// CP866 bytes as UTF-8. Control bytes (below 0x20, and 0x7F) stay themselves, so that the bell,
// carriage returns and line ends act on the console.
std::string to_utf8(const uint8_t* cp866, size_t length);

void write(const uint8_t* cp866, size_t length);
template <size_t N> void write(const cp866::Text<N>& text) {
    write(text.data(), text.size());
}
// Host bytes, such as file names, written as they are.
void write_host(std::string_view bytes);
void write_number(uint32_t number);
void line_end();
template <size_t N> void write_line(const cp866::Text<N>& text) {
    write(text);
    line_end();
}

// The bell, the message, directly followed by `name` when one is given, a line end; then exit
// code 1. Nothing is cleaned up: files being written stay as far as they got.
[[noreturn]] void fatal_error(const uint8_t* message, size_t length, std::string_view name = {});
template <size_t N>
[[noreturn]] void fatal_error(const cp866::Text<N>& message, std::string_view name = {}) {
    fatal_error(message.data(), message.size(), name);
}

} // namespace dictionary::console
