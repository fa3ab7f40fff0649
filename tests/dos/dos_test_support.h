// Where the tests find the DOS programs, and putting them on the emulator's drive C:.
#pragma once

#include "tests/dos/dosbox_session.h"

#include <filesystem>

namespace dos_test {

inline std::filesystem::path dos_program(const char* name) {
    return std::filesystem::path(ZANT_DOS_PROGRAMS) / name;
}

inline void put_programs(DosBoxSession& session) {
    session.put_file("SHOWKEYS.COM", dos_program("SHOWKEYS.COM"));
    session.put_file("SCRDUMP.COM", dos_program("SCRDUMP.COM"));
}

} // namespace dos_test
