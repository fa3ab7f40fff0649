/*
 * Checks a successful import in two stages. The counters and the limits of each entry come first;
 * then the entries are rendered as source text, put into an in-memory file and read back by
 * VocMake's own reader. Each promise goes through check, so a broken one surfaces as a Violation
 * carrying its text.
 */
#include "fuzz/import_checks.h"

#include "builder/source_reader.h"
#include "fuzz/checks.h"
#include "importer/source_text_writer.h"
#include "tests/dictionary/memory_file.h"

namespace fuzz {

namespace {

// The cast matters where char is signed: bytes from 0x80 up, such as CP866 letters, would be
// negative there and pass for control characters.
bool has_control_character(const std::string& text) {
    for (char c : text)
        if (uint8_t(c) < 0x20) return true;
    return false;
}

void check_reads_back(const std::vector<importer::SourceEntry>& entries) {
    const std::string text = importer::source_text(entries);
    dictionary::testing::MemoryFile file;
    file.bytes.assign(text.begin(), text.end());
    file.open("source", dictionary::OpenMode::read_only);
    builder::SourceReader reader(file);
    dictionary::Headword word;
    uint8_t translation[dictionary::kTranslationCapacity];
    uint16_t length = 0;
    // Both buffers are reused from entry to entry, so only the lengths of the latest read tell
    // which bytes belong to it.
    for (const importer::SourceEntry& entry : entries) {
        check(reader.read_headword(word) && reader.read_translation(translation, length),
              "VocMake reads every entry of the source text");
        check(std::string(reinterpret_cast<const char*>(word.data()), word.length()) ==
                      entry.headword &&
                  std::string(reinterpret_cast<const char*>(translation), length) ==
                      entry.translation,
              "VocMake reads each entry as it was written");
    }
    // An entry that the reader took for two would leave something over here.
    check(!reader.read_headword(word), "VocMake reads no entry more");
}

} // namespace

void check_import(const importer::ImportResult& result) {
    const importer::ImportCounts& counts = result.counts;
    check(result.entries.size() == counts.records, "the count of records is right");
    check(counts.records <= importer::kRecordLimit, "at most 65535 records are written");
    check(counts.split <= counts.written, "only written entries count as split");
    check(counts.cut <= counts.written, "only written entries count as cut");
    // The three fates exclude one another: 10 entries read with 7 written and 2 skipped must leave
    // 1 over the limit.
    check(counts.read == counts.written + counts.skipped + counts.over_limit,
          "every entry read is written, skipped or over the limit");
    for (const importer::SourceEntry& entry : result.entries) {
        check(!entry.headword.empty() && entry.headword.size() <= importer::kHeadwordLimit,
              "a headword of 1 to 40 characters");
        check(!entry.translation.empty() && entry.translation.size() <= importer::kTranslationLimit,
              "a translation of 1 to 512 bytes");
        check(!has_control_character(entry.headword) && !has_control_character(entry.translation),
              "no control characters in an entry");
    }
    check_reads_back(result.entries);
}

} // namespace fuzz
