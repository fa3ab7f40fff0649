/*
 * Builds dictionary files for the tests through the library, reads them back as pairs of headword
 * and translation, and runs the tools in a test's folder. Writing leaves room for the header, puts
 * the records behind it while an index builder follows along, and finishes the header last. Texts
 * stay CP866 bytes throughout; utf8() converts them for comparison with console output. Failures
 * are reported to the running test rather than thrown.
 */
#include "tests/dictionary/tool_files.h"

#include "dictionary/console.h"
#include "dictionary/dictionary_file.h"
#include "dictionary/host_file.h"

#include <gtest/gtest.h>

#include <cstring>

namespace dictionary::testing {

ToolResult ToolDirectory::run(const std::string& program,
                              const std::vector<std::string>& arguments) const {
    return support::run_process(program, arguments, {.directory = path(), .with_errors = true});
}

// The second title is not a parameter and keeps the default from DictionarySpec.
void ToolDirectory::write_dictionary(const std::string& name, std::vector<Entry> entries,
                                     uint16_t column_width, std::string title1) const {
    DictionarySpec spec;
    spec.entries = std::move(entries);
    spec.column_width = column_width;
    spec.title1 = std::move(title1);
    write_dictionary_file(file(name), spec);
}

// Entries are written as given, without sorting or removal of duplicates. A failed ASSERT returns
// from this function but does not stop the calling test.
void write_dictionary_file(const std::string& path, const DictionarySpec& spec) {
    DictionaryHeader header{};
    header.eof_mark = kMakerEofMark;
    std::memcpy(header.signature, kSignature, kSignatureSize);
    header.column_width.set(spec.column_width);
    // The count is stored in 16 bits, so a specification may hold at most 65535 entries.
    header.record_count.set(uint16_t(spec.entries.size()));
    header.index_step.set(index_step_for(uint32_t(spec.entries.size())));
    header.title1.assign(spec.title1.c_str());
    header.title2.assign(spec.title2.c_str());
    clear_index(header);
    HostFile file;
    ASSERT_TRUE(file.open(path.c_str(), OpenMode::create));
    ASSERT_TRUE(file.seek(kHeaderSize));
    // The builder is made from a header whose index step is set and whose index is cleared, so
    // those steps must stay above it.
    IndexBuilder index(header);
    for (const auto& [word, translation] : spec.entries) {
        Headword w;
        w.assign(reinterpret_cast<const uint8_t*>(word.data()), word.size());
        // Each record is announced by its sort key before it is written and by its size
        // afterwards. A size of 0 means that the write failed, and must not reach after_record.
        index.before_record(make_sort_key(w));
        uint16_t size = write_record(file, w, reinterpret_cast<const uint8_t*>(translation.data()),
                                     uint16_t(translation.size()));
        ASSERT_NE(size, 0);
        index.after_record(size);
    }
    // This comes last because it needs the position that the index builder has reached after all
    // the records.
    ASSERT_TRUE(finish_dictionary(file, header, index.position()));
}

std::vector<Entry> read_dictionary_file(const std::string& path) {
    std::vector<Entry> entries;
    HostFile file;
    DictionaryHeader header;
    EXPECT_EQ(open_dictionary(file, path.c_str(), header), OpenResult::opened) << path;
    DictionaryRecord record;
    for (uint32_t n = 0; n < header.record_count.get(); ++n) {
        // Records follow one another in the file, so after one failed read the rest cannot be
        // trusted to line up; the entries read so far are returned.
        if (!read_record(file, record)) {
            ADD_FAILURE() << "record " << n << " of " << path;
            break;
        }
        entries.emplace_back(
            std::string(reinterpret_cast<const char*>(record.word.data()), record.word.length()),
            std::string(reinterpret_cast<const char*>(record.translation),
                        record.translation_length));
    }
    return entries;
}

std::string utf8(const std::string& cp866) {
    return console::to_utf8(reinterpret_cast<const uint8_t*>(cp866.data()), cp866.size());
}

// Order and duplicates are kept, so a comparison with an expected list checks both.
std::vector<std::string> headwords(const std::vector<Entry>& entries) {
    std::vector<std::string> words;
    for (const Entry& entry : entries)
        words.push_back(entry.first);
    return words;
}

std::vector<std::string> translations(const std::vector<Entry>& entries) {
    std::vector<std::string> texts;
    for (const Entry& entry : entries)
        texts.push_back(entry.second);
    return texts;
}

DictionaryHeader header_of(const ToolDirectory& dir, const std::string& name) {
    DictionaryHeader header;
    std::vector<uint8_t> bytes = dir.read_bytes(name);
    EXPECT_GE(bytes.size(), kHeaderSize);
    // EXPECT_GE records the failure but lets the function go on, so the size is tested again to
    // keep memcpy from reading past a short file.
    if (bytes.size() >= kHeaderSize) std::memcpy(&header, bytes.data(), kHeaderSize);
    return header;
}

} // namespace dictionary::testing
