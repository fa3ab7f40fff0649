/*
 * Builds the complete text in memory and writes it with a single call, so an empty list produces
 * an empty file.
 */
#include "importer/source_text_writer.h"

#include "importer/import_error.h"
#include "importer/messages.h"

#include <cstdio>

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

void write_source_text(const std::vector<SourceEntry>& entries, const std::string& file_name) {
    // Binary mode keeps the C library from translating the line ends, which are already CR LF.
    std::FILE* file = std::fopen(file_name.c_str(), "wb");
    if (!file) throw ImportError(message::kCannotCreate, file_name);
    const std::string text = source_text(entries);
    const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    // Closed even after a short write; buffered bytes may fail only here, so both results count.
    const bool closed = std::fclose(file) == 0;
    if (!written || !closed) throw ImportError(message::kWriteError, file_name);
}

} // namespace importer
