// What the linker's map of a DOS program says about its memory: the symbols that com.ld defines.
#pragma once

#include <map>
#include <string>

namespace dos_test {

// The symbols the linker script assigns (__image_end, __stack_top, ...) by name, from the map
// that the build writes beside NAME.COM.
std::map<std::string, unsigned> link_map_symbols(const std::string& map_file);

} // namespace dos_test
