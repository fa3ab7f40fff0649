// Whole files read into memory: the dictionaries we import are read once, front to back.
#pragma once

#include <string>

namespace importer {

bool file_exists(const std::string& name);

// The bytes of the file. Throws ImportError when it is missing or cannot be read.
std::string read_file(const std::string& name);

// The same, decompressed when the name ends in ".dz" or ".gz" (dictzip files are gzip streams).
std::string read_data_file(const std::string& name);

} // namespace importer
