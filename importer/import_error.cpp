/*
 * Puts together the message of an ImportError. Both public constructors build its CP866 bytes and
 * delegate to the private one, which keeps them for the console and derives the UTF-8 text of
 * what() from them.
 */
#include "importer/import_error.h"

#include "dictionary/console.h"
#include "importer/messages.h"

namespace importer {

ImportError::ImportError(MessageText message, const std::string& file_name)
    : ImportError(std::string(message.bytes), file_name) {}

// The record number stands between two fixed texts, with the message proper after them.
ImportError::ImportError(std::size_t record, MessageText message, const std::string& file_name)
    : ImportError(std::string(MessageText(message::kRecord).bytes) + std::to_string(record) +
                      std::string(MessageText(message::kRecordEnd).bytes) +
                      std::string(message.bytes),
                  file_name) {}

// what() gives the whole message as the console shows it, in UTF-8.
ImportError::ImportError(std::string message, const std::string& file_name)
    : std::runtime_error(dictionary::console::to_utf8(
                             reinterpret_cast<const uint8_t*>(message.data()), message.size()) +
                         file_name),
      message_(std::move(message)), file_name_(file_name) {}

} // namespace importer
