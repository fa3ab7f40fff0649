// One entry of a source text for VocMake: a headword line and a translation line, in CP866.
#pragma once

#include <cstddef>
#include <string>

namespace importer {

// What VocMake keeps of a line, after trimming: 40 characters of a headword, 512 bytes of a
// translation.
inline constexpr std::size_t kHeadwordLimit = 40;
inline constexpr std::size_t kTranslationLimit = 512;

struct SourceEntry {
    std::string headword;    // 1 to kHeadwordLimit CP866 characters, no control characters
    std::string translation; // 1 to kTranslationLimit CP866 bytes, no control characters
};

} // namespace importer
