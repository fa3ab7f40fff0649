#include "dictionary/console.h"

#include "dictionary/host_file.h"

#include <cstdio>
#include <cstdlib>

namespace dictionary::console {

namespace {

constexpr uint8_t kDelete = 0x7F;

void append_utf8(std::string& out, uint32_t code_point) {
    if (code_point < 0x80) {
        out += char(code_point);
    } else if (code_point < 0x800) {
        out += char(0xC0 | (code_point >> 6));
        out += char(0x80 | (code_point & 0x3F));
    } else {
        out += char(0xE0 | (code_point >> 12));
        out += char(0x80 | ((code_point >> 6) & 0x3F));
        out += char(0x80 | (code_point & 0x3F));
    }
}

} // namespace

std::string to_utf8(const uint8_t* cp866, size_t length) {
    std::string out;
    out.reserve(length * 2);
    for (size_t i = 0; i < length; ++i) {
        uint8_t byte = cp866[i];
        bool control = byte < 0x20 || byte == kDelete;
        append_utf8(out, control ? byte : cp866::kToUnicode[byte]);
    }
    return out;
}

void write(const uint8_t* cp866, size_t length) {
    write_host(to_utf8(cp866, length));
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
    const uint8_t bell = kBell;
    write(&bell, 1);
    write(message, length);
    write_host(name);
    line_end();
    std::fflush(stdout);
    HostFile::flush_all();
    std::_Exit(1);
}

} // namespace dictionary::console
