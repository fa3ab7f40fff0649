// Why an import cannot go on: a message for the person at the console and the file it is about.
#pragma once

#include "dictionary/cp866.h"

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>

namespace importer {

// A CP866 console text of dictionary/tool_messages.h or importer/messages.h.
struct MessageText {
    template <std::size_t N>
    constexpr MessageText(const dictionary::cp866::Text<N>& text)
        : bytes(reinterpret_cast<const char*>(text.data()), text.size()) {}

    std::string_view bytes;
};

class ImportError : public std::runtime_error {
  public:
    // The message, to be followed directly by the file's name.
    ImportError(MessageText message, const std::string& file_name);
    // The same about one record (counted from 1) of the file.
    ImportError(std::size_t record, MessageText message, const std::string& file_name);

    const std::string& message_cp866() const { return message_; }
    const std::string& file_name() const { return file_name_; }

  private:
    ImportError(std::string message, const std::string& file_name);

    std::string message_;
    std::string file_name_;
};

} // namespace importer
