// The tools' console: CP866 texts shown on the Linux console as UTF-8, in Linux's conventions:
// lines end in LF (a CR LF in a text becomes LF), a fatal error goes to standard error, with the
// bell only when that is a terminal, and progress lines are for a terminal only.
#pragma once

#include "dictionary/cp866.h"

#include <stddef.h>
#include <stdint.h>
#include <string>
#include <string_view>

namespace dictionary::console {

constexpr uint8_t kBell = 0x07;
constexpr char kLineEnd[] = "\n";

// CP866 bytes as UTF-8. Control bytes (below 0x20, and 0x7F) stay themselves, so that the bell,
// carriage returns and line ends act on the console.
std::string to_utf8(const uint8_t* cp866, size_t length);

void write(const uint8_t* cp866, size_t length);
void write_line(const uint8_t* cp866, size_t length);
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

// Whether standard output is a terminal: only there does a tool show its progress.
bool shows_progress();

// A line of host text (UTF-8) on standard error: a warning that does not end the tool.
void warn(std::string_view text);

// A fatal error on its way to the program's main, which reports it and ends (run_tool): the
// files being written are closed on the way, as far as they got.
struct FatalError {
    const uint8_t* message; // CP866, a constant of static storage
    size_t length;
    std::string name; // the file name that follows the message, if any
};

// Throws FatalError; the program ends when it reaches run_tool.
[[noreturn]] void fatal_error(const uint8_t* message, size_t length, std::string_view name = {});
template <size_t N>
[[noreturn]] void fatal_error(const cp866::Text<N>& message, std::string_view name = {}) {
    fatal_error(message.data(), message.size(), name);
}

// On standard error: the bell (on a terminal), the message, directly followed by its name, a line
// end; gives the exit code, 1. Standard output is written out first, so that the two keep their
// order where both go to one place.
int report(const FatalError& error);

// A tool's whole program: its exit code, or, when a fatal error or a failed allocation ends it,
// the report's (the latter as "Не хватает памяти").
int run_tool(int (*program)(int, char**), int argc, char** argv);

} // namespace dictionary::console
