/*
 * Collects script-assigned symbols from a linker map line by line; a file that cannot be opened
 * gives an empty map.
 */
#include "tests/dos/link_map.h"

#include <fstream>
#include <regex>

namespace dos_test {

std::map<std::string, unsigned> link_map_symbols(const std::string& map_file) {
    std::map<std::string, unsigned> symbols;
    std::ifstream in(map_file);
    // A line like "  0x1f0  __stack_top = ." yields __stack_top with 496; a repeated name keeps
    // its last value.
    std::regex line(R"(^\s+0x([0-9a-f]+)\s+(__\w+) = )");
    for (std::string text; std::getline(in, text);) {
        std::smatch m;
        if (std::regex_search(text, m, line))
            symbols[m[2]] = unsigned(std::stoul(m[1], nullptr, 16));
    }
    return symbols;
}

} // namespace dos_test
