// What `zant --help` and `zant --version` print.
#pragma once

#include <filesystem>
#include <string>

namespace terminal {

// Usage, options, the window's keys, where the files are (drive C: and the installed files as
// this zant finds them), and an example.
std::string zant_help(const std::filesystem::path& drive, const std::filesystem::path& data);

// "zant VERSION" and what it is.
std::string zant_version();

} // namespace terminal
