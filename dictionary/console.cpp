#include "dictionary/console.h"

#include "dictionary/tool_messages.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <new>
#include <unistd.h>

namespace dictionary::console {

namespace {

constexpr uint8_t kDelete = 0x7F;
constexpr uint8_t kCr = 0x0D;
constexpr uint8_t kLf = 0x0A;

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

namespace {

void write_to(std::FILE* stream, std::string_view bytes) {
    if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), stream);
}

// Through a buffer of its own, so that a message can still be written when memory has run out.
void write_cp866(std::FILE* stream, const uint8_t* cp866, size_t length) {
    constexpr size_t kChunk = 256;
    constexpr size_t kLongestCharacter = 3;
    char utf8[kChunk * kLongestCharacter];
    for (size_t done = 0; done < length;) {
        size_t count = std::min(kChunk, length - done);
        size_t filled = 0;
        for (size_t i = 0; i < count; ++i) {
            uint8_t byte = cp866[done + i];
            if (byte == kCr && done + i + 1 < length && cp866[done + i + 1] == kLf) continue;
            bool control = byte < 0x20 || byte == kDelete;
            filled = append_utf8(utf8, filled, control ? byte : cp866::kToUnicode[byte]);
        }
        write_to(stream, std::string_view(utf8, filled));
        done += count;
    }
}

} // namespace

void write(const uint8_t* cp866, size_t length) {
    write_cp866(stdout, cp866, length);
}

void write_line(const uint8_t* cp866, size_t length) {
    write(cp866, length);
    line_end();
}

void write_host(std::string_view bytes) {
    write_to(stdout, bytes);
}

bool shows_progress() {
    return ::isatty(STDOUT_FILENO) == 1;
}

void warn(std::string_view text) {
    std::fflush(stdout);
    write_to(stderr, text);
    write_to(stderr, kLineEnd);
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
    std::fflush(stdout);
    if (::isatty(STDERR_FILENO) == 1) std::fputc(kBell, stderr);
    write_cp866(stderr, error.message, error.length);
    write_to(stderr, error.name);
    write_to(stderr, kLineEnd);
    std::fflush(stderr);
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
