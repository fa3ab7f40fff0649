#include "importer/source_text_writer.h"

#include "dictionary/replacement_file.h"
#include "importer/import_error.h"
#include "importer/messages.h"

#include <algorithm>
#include <cstdint>

namespace importer {

namespace {

constexpr std::string_view kLineEnd = "\r\n";

} // namespace

std::string source_text(const std::vector<SourceEntry>& entries) {
    std::string text;
    for (const SourceEntry& entry : entries) {
        text += entry.headword;
        text += kLineEnd;
        text += entry.translation;
        text += kLineEnd;
    }
    return text;
}

// Through a file beside it that takes its place only when complete: a text cut short would build
// a dictionary short of entries without a word said.
void write_source_text(const std::vector<SourceEntry>& entries, const std::string& file_name) {
    dictionary::ReplacementFile file;
    if (!file.open(file_name.c_str(), dictionary::OpenMode::create))
        throw ImportError(message::kCannotCreate, file_name);
    const std::string text = source_text(entries);
    constexpr std::size_t kBlock = UINT16_MAX;
    bool written = true;
    for (std::size_t at = 0; written && at < text.size(); at += kBlock)
        written = file.write(text.data() + at, uint16_t(std::min(kBlock, text.size() - at)));
    if (!written || !file.close()) throw ImportError(message::kWriteError, file_name);
}

} // namespace importer
