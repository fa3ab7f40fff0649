// What the compiler calls on its own: block moves and fills, and the C++ run-time's hooks for
// pure virtual calls and static destructors (a DOS program never runs the latter).
#include "platform/dos_functions.h"
#include "platform/interrupt_numbers.h"

#include <stddef.h>
#include <stdint.h>

extern "C" {

void* memcpy(void* destination, const void* source, size_t count) {
    auto* d = static_cast<uint8_t*>(destination);
    auto* s = static_cast<const uint8_t*>(source);
    while (count-- > 0)
        *d++ = *s++;
    return destination;
}

void* memmove(void* destination, const void* source, size_t count) {
    auto* d = static_cast<uint8_t*>(destination);
    auto* s = static_cast<const uint8_t*>(source);
    if (d <= s || d >= s + count) return memcpy(destination, source, count);
    while (count-- > 0)
        d[count] = s[count];
    return destination;
}

void* memset(void* destination, int value, size_t count) {
    auto* d = static_cast<uint8_t*>(destination);
    while (count-- > 0)
        *d++ = uint8_t(value);
    return destination;
}

int memcmp(const void* a, const void* b, size_t count) {
    auto* x = static_cast<const uint8_t*>(a);
    auto* y = static_cast<const uint8_t*>(b);
    for (; count > 0; --count, ++x, ++y) {
        if (*x != *y) return *x < *y ? -1 : 1;
    }
    return 0;
}

size_t strlen(const char* text) {
    size_t n = 0;
    while (text[n] != 0)
        ++n;
    return n;
}

// A pure virtual function called through a half-built object: stop rather than run on.
[[noreturn]] void __cxa_pure_virtual() {
    constexpr uint8_t kExitCode = 0xFF;
    asm volatile("int %0"
                 :
                 : "i"(platform::vec::kDos),
                   "a"(uint16_t(platform::dos_fn::kExit << 8 | kExitCode)));
    __builtin_unreachable();
}

void* __dso_handle = nullptr;

int __cxa_atexit(void (*)(void*), void*, void*) {
    return 0;
}
}
