// Milliseconds of the monotonic clock, for the front end's bounded waits.
#pragma once

#include <ctime>

namespace terminal {

inline long long clock_ms() {
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1000LL + t.tv_nsec / 1000000;
}

} // namespace terminal
