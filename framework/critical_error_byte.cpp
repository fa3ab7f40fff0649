/*
 * Finds the critical-error byte as a distance from the InDOS byte, chosen by DOS version. The
 * tests run upwards, so each relies on the earlier ones having failed and their order must stay.
 */
#include "framework/critical_error_byte.h"

#include "platform/start_up.h"

namespace framework {

namespace {
constexpr uint16_t kDos2 = 0x0200;
constexpr uint16_t kDos3 = 0x0300;
// The minor version is a binary number in the low byte: 3.10 is 0x030A, not 0x0310.
constexpr uint16_t kDos310 = 0x030A;
constexpr uint16_t kDos364 = 0x0364;
constexpr uint16_t kDos300InDos = 0x019C;    // the InDOS offset of the first DOS 3.00 build
constexpr uint16_t kDos300Distance = 0x01AA; // of the other builds
} // namespace

ZANT_START_UP CriticalErrorByte locate_critical_error_byte(uint16_t v, platform::FarAddress indos) {
    auto at = [&](int delta) {
        return platform::FarAddress{uint16_t(indos.offset + delta), indos.segment};
    };
    if (v < kDos2) return {false, platform::kNil, false};
    if (v < kDos3) return {true, at(+1), true};
    if (v == kDos3)
        return {true, indos.offset == kDos300InDos ? at(-1) : at(-kDos300Distance), false};
    if (v < kDos310) return {true, indos, false};
    // For example 3.30, which is 0x031E, has the byte just before InDOS.
    if (v < kDos364) return {true, at(-1), false};
    return {true, indos, false};
}

} // namespace framework
