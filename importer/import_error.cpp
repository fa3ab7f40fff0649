#include "importer/import_error.h"

#include "importer/messages.h"

namespace importer {

ImportError::ImportError(std::size_t record, std::string_view text, const std::string& file_name)
    : std::runtime_error(std::string(message::kRecordPrefix) + std::to_string(record) +
                         std::string(message::kRecordSeparator) + std::string(text) + file_name) {}

} // namespace importer
