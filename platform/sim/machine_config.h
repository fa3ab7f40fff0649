// How a simulated PC is built: its display adapter and mode, its DOS, its drives.
#pragma once

#include <stdint.h>

#include <filesystem>
#include <map>

namespace platform::sim {

enum class Adapter { mda, cga, ega, vga };

struct DosVersion {
    uint8_t major;
    uint8_t minor; // as DOS reports it: 3.30 is {3, 30}
};

struct MachineConfig {
    Adapter adapter = Adapter::vga;
    uint8_t video_mode = 3; // 2 or 3 (not on MDA), 7 (MDA, EGA, VGA)
    uint8_t rows = 25;      // 25; 43 on EGA and VGA; 50 on VGA
    DosVersion dos{5, 0};   // below 2.00, 2.x, 3.x, 4.x, 5.x
    // Where DOS keeps its InDOS byte (an offset in DOS's data segment); 0 gives the usual place of
    // the version. DOS 3.00 came in two builds: InDOS at 019Ch or elsewhere.
    uint16_t indos_offset = 0;
    // Drive letters (upper case) and the host folders mounted as them; C: is the current drive.
    std::map<char, std::filesystem::path> drives;
    unsigned disk_latency_ticks = 0;          // timer ticks each BIOS disk transfer takes
    unsigned printer_ticks_per_character = 0; // timer ticks the printer takes for one character
};

} // namespace platform::sim
