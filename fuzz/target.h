// A fuzz target is a function of one input that returns when every promise held and throws a
// Violation (checks.h) when one was broken. Built for libFuzzer, each target's file also gives the
// fuzzer's entry point; the regression test calls the functions directly.
#pragma once

#include "fuzz/checks.h"

#include <cstdio>
#include <cstdlib>
#include <stddef.h>
#include <stdint.h>

namespace fuzz {

using Target = void (*)(const uint8_t* data, size_t size);

// Any other exception escapes to the fuzzer, which reports it as the crash it is.
inline int run_for_libfuzzer(Target target, const uint8_t* data, size_t size) {
    try {
        target(data, size);
    } catch (const Violation& broken) {
        std::fprintf(stderr, "broken promise: %s\n", broken.what());
        std::abort();
    }
    return 0;
}

} // namespace fuzz

#ifdef ZANT_LIBFUZZER
#define ZANT_FUZZ_TARGET(function)                                                                 \
    extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {                      \
        return fuzz::run_for_libfuzzer(function, data, size);                                      \
    }
#else
#define ZANT_FUZZ_TARGET(function)
#endif
