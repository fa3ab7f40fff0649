// Most arbitrary bytes fail a dictionary's header check at once. These repairs, chosen by bits of
// the input's options, let the fuzzer reach the records behind a sound header as well.
#pragma once

#include <stdint.h>
#include <string>
#include <string_view>

namespace fuzz {

inline constexpr uint8_t kFixSignature = 0x01;
inline constexpr uint8_t kFixFileSize = 0x02;

// The file as given, with the signature and the recorded length made right where asked.
std::string repaired_dictionary(std::string_view bytes, uint8_t repairs);

} // namespace fuzz
