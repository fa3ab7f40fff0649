#include "tests/dos/link_map.h"

#include <cctype>
#include <fstream>
#include <sstream>

namespace dos_test {

namespace {

bool is_symbol_name(const std::string& word) {
    if (word.size() < 3 || word.rfind("__", 0) != 0) return false;
    for (char c : word)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_')) return false;
    return true;
}

} // namespace

// An assignment of the linker script reads "  0x<hex>  __name = ...": an indented address, a
// name that starts with two underscores, and an equals sign.
std::map<std::string, unsigned> link_map_symbols(const std::string& map_file) {
    std::map<std::string, unsigned> symbols;
    std::ifstream in(map_file);
    for (std::string text; std::getline(in, text);) {
        if (text.empty() || !std::isspace(static_cast<unsigned char>(text[0]))) continue;
        std::istringstream words(text);
        std::string address, name, equals;
        if (!(words >> address >> name >> equals) || equals != "=") continue;
        if (address.rfind("0x", 0) != 0 || address.size() == 2 || !is_symbol_name(name)) continue;
        if (address.find_first_not_of("0123456789abcdef", 2) != std::string::npos) continue;
        symbols[name] = unsigned(std::stoul(address.substr(2), nullptr, 16));
    }
    return symbols;
}

} // namespace dos_test
