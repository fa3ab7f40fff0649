#include "builder/write_dictionary.h"

#include "dictionary/console.h"
#include "dictionary/dictionary_file.h"
#include "dictionary/host_file.h"
#include "dictionary/replacement_file.h"
#include "dictionary/same_file.h"
#include "dictionary/text.h"
#include "dictionary/tool_messages.h"

#include <algorithm>
#include <memory>

namespace builder {

namespace {

using dictionary::console::fatal_error;
namespace message = dictionary::message;

constexpr uint16_t kLongestRun = 60 * 1024;

void report_failed_sort(SortResult result) {
    switch (result) {
    case SortResult::sort_done:
        return;
    case SortResult::sort_no_memory:
        fatal_error(message::kNoMemory);
    case SortResult::sort_too_many:
        fatal_error(message::kTooManyLines);
    }
}

// The headword of a record in its dictionary form, for the index.
dictionary::SortKey key_of(const uint8_t* record, uint16_t size) {
    dictionary::Headword word;
    size_t length = std::min<size_t>({record[0], word.capacity, size_t(size - 1)});
    for (size_t i = 0; i < length; ++i)
        word.push_back(uint8_t(~record[1 + i]));
    return dictionary::make_sort_key(word);
}

// Each bucket read in one piece, its records written in sorted order.
void write_records(dictionary::HostFile& work, const WorkLayout& layout, dictionary::File& file,
                   dictionary::IndexBuilder& index) {
    uint32_t largest = 0;
    for (const Bucket& bucket : layout.buckets())
        largest = std::max(largest, bucket.bytes);
    std::unique_ptr<uint8_t[]> bytes(new uint8_t[largest]);
    for (const Bucket& bucket : layout.buckets()) {
        if (!work.read_at(bucket.offset, bytes.get(), bucket.bytes))
            fatal_error(message::kDictionaryWriteError);
        // Records that stand in the bucket as they follow each other go out in one write.
        const uint8_t* run = nullptr;
        uint16_t run_length = 0;
        for (uint32_t rank = bucket.first_rank; rank < bucket.end_rank; ++rank) {
            uint16_t entry = layout.entry_at(rank);
            const uint8_t* record = bytes.get() + layout.place_in_bucket(entry);
            uint16_t size = layout.size_of(entry);
            if (index.takes_key()) index.before_record(key_of(record, size));
            index.after_record(size);
            if (record != run + run_length || run_length > kLongestRun - size) {
                if (run_length > 0 && !file.write(run, run_length))
                    fatal_error(message::kDictionaryWriteError);
                run = record;
                run_length = 0;
            }
            run_length = uint16_t(run_length + size);
        }
        if (run_length > 0 && !file.write(run, run_length))
            fatal_error(message::kDictionaryWriteError);
    }
}

} // namespace

void write_dictionary(BuildState& state) {
    dictionary::console::write_line(message::kSorting);
    dictionary::HostFile& work = state.work;
    report_failed_sort(state.sort_result);
    // The dictionary would take the place of the source text, which would be lost.
    const char* name = state.dictionary_name.c_str();
    if (dictionary::name_the_same_file(name, state.source_name.c_str()))
        fatal_error(message::kDictionaryIsSource, state.dictionary_name);
    dictionary::ReplacementFile file;
    if (!file.open(name, dictionary::OpenMode::create))
        fatal_error(message::kCannotOpenSpaced, state.dictionary_name);
    dictionary::DictionaryHeader& header = state.header;
    header.record_count.set(uint16_t(state.entry_count));
    header.index_step.set(dictionary::index_step_for(state.entry_count));
    dictionary::clear_index(header);
    file.host_file().reserve(dictionary::kHeaderSize + state.layout.total_bytes());
    if (!file.seek(dictionary::kHeaderSize)) fatal_error(message::kDictionaryWriteError);

    dictionary::IndexBuilder index(header);
    write_records(work, state.layout, file, index);
    work.close();
    // Nothing after the last record would otherwise report a failure; a header that did not reach
    // the disk leaves no valid dictionary, so it is reported.
    if (!dictionary::finish_dictionary(file, header, index.position()))
        fatal_error(message::kDictionaryWriteError);
    dictionary::console::write(message::kSortDone);
    dictionary::console::write_number(state.sorted_count);
    dictionary::console::line_end();
}

} // namespace builder
