/*
 * Packs several files into one fuzz input and cuts them out again; the parts are views into data,
 * which must outlive them.
 */
#include "fuzz/fuzz_input.h"

namespace fuzz {

FuzzInput split_input(const uint8_t* data, size_t size, size_t count) {
    FuzzInput input;
    std::string_view rest;
    if (size > 0) {
        input.options = data[0];
        rest = std::string_view(reinterpret_cast<const char*>(data) + 1, size - 1);
    }
    // Stops one part short of count, so any further separators stay inside the last part.
    while (input.parts.size() + 1 < count) {
        size_t at = rest.find(kPartSeparator);
        if (at == std::string_view::npos) break;
        input.parts.push_back(rest.substr(0, at));
        rest.remove_prefix(at + kPartSeparator.size());
    }
    input.parts.push_back(rest);
    // Separators that were not found leave empty parts at the end.
    input.parts.resize(count);
    return input;
}

std::string join_input(uint8_t options, const std::vector<std::string>& parts) {
    std::string joined(1, char(options));
    for (size_t i = 0; i < parts.size(); ++i) {
        if (i > 0) joined += kPartSeparator;
        joined += parts[i];
    }
    return joined;
}

} // namespace fuzz
