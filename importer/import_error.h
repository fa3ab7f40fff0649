// Why an import cannot go on: a complete message for the person at the console.
#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>

namespace importer {

class ImportError : public std::runtime_error {
  public:
    // `text` followed directly by the name of the file it is about.
    ImportError(std::string_view text, const std::string& file_name)
        : std::runtime_error(std::string(text) + file_name) {}

    // The same about one record (counted from 1) of the file.
    ImportError(std::size_t record, std::string_view text, const std::string& file_name);
};

} // namespace importer
