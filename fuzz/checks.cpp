/*
 * Reads finished dictionaries back through the dictionary code and throws a Violation at the first
 * promise that does not hold. read_complete_dictionary goes through the file once, noting where
 * each record starts, then hands these offsets and the plain texts to check_index, which compares
 * them with the header's index. The order of the records is not part of that and has its own
 * check. The prefix scan works on the plain records alone, without index or sort keys.
 */
#include "fuzz/checks.h"

#include "dictionary/dictionary_file.h"
#include "dictionary/host_file.h"
#include "dictionary/text.h"

#include <cstring>

namespace fuzz {

namespace {

using dictionary::kHeaderSize;

std::string text_of(const uint8_t* bytes, size_t length) {
    return std::string(reinterpret_cast<const char*>(bytes), length);
}

void check_index(const dictionary::DictionaryHeader& header, const std::vector<uint32_t>& offsets,
                 const std::vector<PlainRecord>& records) {
    const uint16_t count = header.record_count.get();
    const uint16_t step = header.index_step.get();
    check(step == dictionary::index_step_for(count), "index_step suits record_count");
    if (count == 0) return;
    // Rounded up, so that a last block that is not full has an entry too: 1001 records at a step
    // of 3 use (1001 + 2) / 3 = 334 entries, the last for records 999 and 1000, counted from 0.
    const uint32_t used = (uint32_t(count) + step - 1) / step;
    check(used <= dictionary::kIndexEntries, "at most 500 index entries in use");
    for (uint32_t b = 1; b <= used; ++b) {
        const dictionary::IndexEntry& entry = header.index[b - 1];
        const uint32_t first = (b - 1) * step;
        check(entry.offset.get() == offsets[first], "index entry points at its block's record");
        dictionary::SortKey key = sort_key_of(records[first].word);
        // The file holds the key complemented: a key byte of 41h is stored as BEh.
        for (size_t i = 0; i < dictionary::kIndexKeySize; ++i)
            check(entry.key[i] == uint8_t(~key.bytes[i]), "index key is the record's, inverted");
    }
}

} // namespace

dictionary::SortKey sort_key_of(const std::string& word) {
    dictionary::Headword headword;
    headword.assign(reinterpret_cast<const uint8_t*>(word.data()), word.size());
    return dictionary::make_sort_key(headword);
}

bool passes_header_check(const std::string& path) {
    dictionary::HostFile file;
    dictionary::DictionaryHeader header;
    return dictionary::open_dictionary(file, path.c_str(), header) ==
           dictionary::OpenResult::opened;
}

CompleteDictionary read_complete_dictionary(const std::string& path) {
    dictionary::HostFile file;
    CompleteDictionary contents;
    check(dictionary::open_dictionary(file, path.c_str(), contents.header) ==
              dictionary::OpenResult::opened,
          "a finished dictionary passes the header check");
    const uint16_t count = contents.header.record_count.get();
    std::vector<uint32_t> offsets;
    // Added up from the record lengths, which gives a measure independent of the index offsets and
    // the recorded file size it is compared with.
    uint32_t position = kHeaderSize;
    dictionary::DictionaryRecord record;
    for (uint32_t n = 0; n < count; ++n) {
        check(dictionary::read_record(file, record), "every counted record reads");
        offsets.push_back(position);
        position += dictionary::kRecordOverhead + record.word.length() + record.translation_length;
        contents.records.push_back({text_of(record.word.data(), record.word.length()),
                                    text_of(record.translation, record.translation_length)});
    }
    check(position == contents.header.file_size.get(), "nothing follows the last record");
    check_index(contents.header, offsets, contents.records);
    return contents;
}

void check_sort_order(const std::vector<PlainRecord>& records) {
    // Equal keys may stand side by side, and a list of fewer than two records passes.
    for (size_t i = 1; i < records.size(); ++i)
        check(dictionary::compare_sort_keys(sort_key_of(records[i - 1].word),
                                            sort_key_of(records[i].word)) <= 0,
              "records in sort-key order");
}

bool begins_with(const std::string& word, const std::string& key) {
    for (size_t i = 0; i < key.size(); ++i) {
        // Beyond its end the word reads as spaces, so the key "ab " matches the word "ab". An
        // empty key matches every word.
        const uint8_t c = i < word.size() ? uint8_t(word[i]) : dictionary::kSpace;
        if (dictionary::fold_upper(c) != dictionary::fold_upper(uint8_t(key[i]))) return false;
    }
    return true;
}

uint16_t first_beginning_with(const std::vector<PlainRecord>& records, const std::string& key) {
    for (size_t i = 0; i < records.size(); ++i)
        if (begins_with(records[i].word, key)) return uint16_t(i + 1);
    return 0;
}

} // namespace fuzz
