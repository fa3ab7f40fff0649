// ZANT as the front ends, tests and fuzz targets load it on the simulated PC: as C:\ZANT.EXE, so
// that its program directory, where NOTES and the dictionaries named without a directory are, is
// the root of drive C:, with the stack that ZANT asks for.
#pragma once

#include "platform/sim/machine.h"
#include "resident/zant.h"

#include <string_view>
#include <utility>

namespace apps {

constexpr char kProgramPath[] = "C:\\ZANT.EXE";

// Loads the program as ZANT and runs its start-up with the command tail `arguments`; it is made
// with the PC (as platform::Pc) and `more`. `Program` is ZANT itself but for a target that puts
// ZANT's parts together in a program of its own.
template <class Program = resident::Zant, class... More>
platform::sim::RunResult load_zant(platform::sim::Machine& machine, std::string_view arguments,
                                   std::string_view path = kProgramPath, More&&... more) {
    return machine.run<Program>(path, arguments,
                                platform::sim::LoadOptions{.stack_bytes = resident::kStackBytes},
                                static_cast<platform::Pc&>(machine), std::forward<More>(more)...);
}

} // namespace apps
