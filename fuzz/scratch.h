// Files that a fuzz input turns into: a directory of this process's own, emptied for every input
// and removed when the process ends.
#pragma once

#include <string>
#include <string_view>

namespace fuzz {

// The directory, emptied.
const std::string& fresh_scratch_directory();

void write_file(const std::string& path, std::string_view bytes);
// Empty when the file does not exist.
std::string read_file(const std::string& path);
bool file_exists(const std::string& path);

} // namespace fuzz
