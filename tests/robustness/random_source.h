// Source texts for VocMake drawn from a seeded random generator: headwords and translations of
// every length around the limits, in Latin and Cyrillic of both cases, with Ё, ё and the bytes
// where the folding is uneven, case variants and shared prefixes, tabs, lone LFs and CRs, spaces
// at both ends, blank lines between entries. Every text is one VocMake builds.
#pragma once

#include <cstdint>
#include <string>

namespace robustness {

struct SourceShape {
    int entries = 100;
    int longest_word = 45;         // beyond 40, to be cut
    int longest_translation = 600; // beyond 512, to be cut
};

std::string random_source(uint32_t seed, const SourceShape& shape);

} // namespace robustness
