// The DOS services ZANT calls itself (INT 21h), each a small function. Buffers and names are
// given as far addresses, so they must lie in the program's own memory.
#pragma once

#include "platform/dos_functions.h"
#include "platform/pc.h"

#include <stdint.h>

namespace resident {

class Dos {
  public:
    explicit Dos(platform::Pc& pc) : pc_(pc) {}

    enum class Access : uint8_t {
        read = platform::dos_value::kReadOnly,
        write = platform::dos_value::kWriteOnly,
        read_write = platform::dos_value::kReadWrite,
    };
    enum class From : uint8_t {
        start = platform::dos_value::kFromStart,
        current = platform::dos_value::kFromCurrent,
        end = platform::dos_value::kFromEnd,
    };

    // File handles; every call reports failure by its result.
    bool open(platform::FarAddress name, Access access, uint16_t& handle);
    bool create(platform::FarAddress name, uint16_t& handle);
    bool read(uint16_t handle, platform::FarAddress buffer, uint16_t count, uint16_t& got);
    bool write(uint16_t handle, platform::FarAddress buffer, uint16_t count, uint16_t& put);
    bool seek(uint16_t handle, int32_t distance, From from, uint32_t& position);
    bool close(uint16_t handle);

    // To standard output.
    void print(platform::FarAddress text, uint16_t count);

    uint16_t version(); // major version in the low byte, as function 30h gives it
    uint16_t current_psp();
    platform::FarAddress get_vector(uint8_t number);
    void set_vector(uint8_t number, platform::FarAddress handler);

  private:
    platform::Registers& call(platform::Registers& regs);
    platform::Pc& pc_;
};

} // namespace resident
