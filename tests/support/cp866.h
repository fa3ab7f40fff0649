// Test texts written as UTF-8 and compared as the CP866 bytes that the programs hold.
#pragma once

#include <string>
#include <string_view>

namespace support {

// The CP866 bytes of a UTF-8 text; throws std::invalid_argument for a text CP866 does not hold.
std::string cp866(std::string_view utf8);
std::string cp866(std::u8string_view utf8);

} // namespace support
