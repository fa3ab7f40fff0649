#include "dictionary/console.h"

#include "dictionary/tool_messages.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <new>

namespace dictionary::console {

namespace {

constexpr uint8_t kDelete = 0x7F;

// Gives the length of `out` with the character's one to three bytes added.
size_t append_utf8(char* out, size_t at, uint32_t code_point) {
    if (code_point < 0x80) {
        out[at++] = char(code_point);
    } else if (code_point < 0x800) {
        out[at++] = char(0xC0 | (code_point >> 6));
        out[at++] = char(0x80 | (code_point & 0x3F));
    } else {
        out[at++] = char(0xE0 | (code_point >> 12));
        out[at++] = char(0x80 | ((code_point >> 6) & 0x3F));
        out[at++] = char(0x80 | (code_point & 0x3F));
    }
    return at;
}

} // namespace

std::string to_utf8(const uint8_t* cp866, size_t length) {
    std::string out;
    out.reserve(length * 2);
    char character[3];
    for (size_t i = 0; i < length; ++i) {
        uint8_t byte = cp866[i];
        bool control = byte < 0x20 || byte == kDelete;
        out.append(character, append_utf8(character, 0, control ? byte : cp866::kToUnicode[byte]));
    }
    return out;
}

// Through a buffer of its own, so that a message can still be written when memory has run out.
void write(const uint8_t* cp866, size_t length) {
    constexpr size_t kChunk = 256;
    constexpr size_t kLongestCharacter = 3;
    char utf8[kChunk * kLongestCharacter];
    for (size_t done = 0; done < length;) {
        size_t count = std::min(kChunk, length - done);
        size_t filled = 0;
        for (size_t i = 0; i < count; ++i) {
            uint8_t byte = cp866[done + i];
            bool control = byte < 0x20 || byte == kDelete;
            filled = append_utf8(utf8, filled, control ? byte : cp866::kToUnicode[byte]);
        }
        write_host(std::string_view(utf8, filled));
        done += count;
    }
}

void write_host(std::string_view bytes) {
    if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), stdout);
}

void write_number(uint32_t number) {
    write_host(std::to_string(number));
}

void line_end() {
    write_host(kLineEnd);
}

void fatal_error(const uint8_t* message, size_t length, std::string_view name) {
    throw FatalError{message, length, std::string(name)};
}

int report(const FatalError& error) {
    const uint8_t bell = kBell;
    write(&bell, 1);
    write(error.message, error.length);
    write_host(error.name);
    line_end();
    std::fflush(stdout);
    return 1;
}

namespace {

FatalError out_of_memory() {
    return FatalError{message::kNoMemory.data(), message::kNoMemory.size(), {}};
}

// When memory has run out so far that not even the exception of a failed allocation can be
// made, the runtime calls std::terminate with no exception in flight; nothing can unwind then.
[[noreturn]] void end_without_exception() {
    if (std::current_exception() != nullptr) std::abort(); // an exception nobody catches: a fault
    report(out_of_memory());
    std::_Exit(1);
}

} // namespace

int run_tool(int (*program)(int, char**), int argc, char** argv) {
    std::set_terminate(end_without_exception);
    try {
        return program(argc, argv);
    } catch (const FatalError& error) {
        return report(error);
    } catch (const std::bad_alloc&) {
        return report(out_of_memory());
    }
}

} // namespace dictionary::console
