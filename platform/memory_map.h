// Where things lie in the PC's first megabyte.
#pragma once

#include <stdint.h>

namespace platform::segment {

constexpr uint16_t kVectorTable = 0x0000; // 256 far addresses
// The BIOS data area follows at 0040h (bios_data_area.h).
constexpr uint16_t kMonochromeText = 0xB000; // video memory in mode 7
constexpr uint16_t kColourText = 0xB800;     // video memory in modes 0 to 3
constexpr uint16_t kMemoryTop = 0xA000;      // end of the 640 KiB that DOS hands out
constexpr uint16_t kBiosRom = 0xF000;

} // namespace platform::segment
