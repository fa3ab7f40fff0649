// The record by which a program of the framework takes part in the registry of resident programs.
// Other programs read and write it at its far address, so its layout is fixed.
#pragma once

#include "platform/pc.h"

#include <stddef.h>

namespace framework {

struct ResidentRecord {
    platform::FarAddress name;  // a length-prefixed string
    uint16_t tag;               // always kTag
    platform::FarAddress entry; // a service entry, or a byte CFh (IRET)
    platform::FarAddress older; // the record of the program registered before; nil: none
    platform::FarAddress newer; // the record of a program registered after; nil: none

    static constexpr uint16_t kTag = 0x0400;
    static constexpr uint16_t kOlder = 10; // offsets for reaching another program's record
    static constexpr uint16_t kNewer = 14;
};
static_assert(sizeof(ResidentRecord) == 18);
static_assert(offsetof(ResidentRecord, tag) == 4);
static_assert(offsetof(ResidentRecord, entry) == 6);
static_assert(offsetof(ResidentRecord, older) == ResidentRecord::kOlder);
static_assert(offsetof(ResidentRecord, newer) == ResidentRecord::kNewer);

// The word in AX that asks the chain; the answer is its complement. Its high byte is no function
// of the keyboard service.
constexpr uint16_t kRegistryQuery = 0xF7A9;

} // namespace framework
