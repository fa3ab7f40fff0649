#include "merger/merge_dictionaries.h"

#include "dictionary/argument_text.h"
#include "dictionary/console.h"
#include "dictionary/dictionary_file.h"
#include "dictionary/host_file.h"
#include "dictionary/replacement_file.h"
#include "dictionary/same_file.h"
#include "dictionary/text.h"
#include "dictionary/tool_messages.h"
#include "dictionary/tool_options.h"

#include <algorithm>
#include <string>
#include <vector>

namespace merger {

namespace {

using dictionary::console::fatal_error;
namespace message = dictionary::message;
namespace console = dictionary::console;

constexpr size_t kArguments = 3;

// One input dictionary and its current record: the headword plain and padded to 40, the
// translation exactly as stored.
struct Input {
    dictionary::HostFile file;
    dictionary::DictionaryHeader header;
    // Number of fetch calls so far; once it exceeds the record count, has_record is false and
    // `record` and `key` are stale.
    uint32_t fetched = 0;
    bool has_record = false;
    dictionary::DictionaryRecord record;
    dictionary::SortKey key;

    void fetch() {
        ++fetched;
        has_record = fetched <= header.record_count.get();
        if (!has_record) return;
        if (!dictionary::read_stored_record(file, record)) fatal_error(message::kReadError);
        // The headword is stored with its bytes inverted and must be plain before it is trimmed,
        // padded and turned into a key. The translation stays as stored, since the merge only
        // copies it.
        dictionary::invert_bytes(record.word.data(), uint16_t(record.word.length()));
        // The record is written trimmed, so its place and its index key are those of the trimmed
        // headword (a damaged input may hold spaces at its ends). A headword of spaces only would
        // be written with length 0, which no reader takes: as damaged as one stored so.
        dictionary::trim_spaces(record.word);
        if (record.word.empty()) fatal_error(message::kReadError);
        dictionary::pad_spaces(record.word, dictionary::kWordCapacity);
        key = dictionary::make_sort_key(record.word);
    }
};

void open_input(Input& input, const std::string& name) {
    switch (dictionary::open_dictionary(input.file, name.c_str(), input.header,
                                        dictionary::OpenMode::read_only)) {
    case dictionary::OpenResult::opened:
        return;
    case dictionary::OpenResult::cannot_open:
        fatal_error(message::kCannotOpenSpaced, name);
    case dictionary::OpenResult::bad_structure:
        fatal_error(message::kBadInputStructure, name);
    }
}

class Merge {
  public:
    Merge(Input& first, Input& second, dictionary::ReplacementFile& output)
        : first_(first), second_(second), output_(output), index_(header_) {}

    uint16_t run() {
        // Summed in 32 bits because two 16-bit counts can reach 131070. Past the limit the total
        // is cut, and the records left out are those with the highest keys, as writing goes in key
        // order.
        uint32_t total =
            uint32_t(first_.header.record_count.get()) + second_.header.record_count.get();
        if (total > dictionary::kMaxRecords) {
            console::write(message::kTooManyWords);
            console::write_number(dictionary::kMaxRecords);
            console::line_end();
            total = dictionary::kMaxRecords;
        }
        total_ = uint16_t(total);
        start_header();
        if (!output_.seek(dictionary::kHeaderSize)) fatal_error(message::kDictionaryWriteError);
        first_.fetch();
        second_.fetch();
        while (written_ < total_ && first_.has_record && second_.has_record) {
            // On equal keys the second input's record goes first.
            Input& next =
                dictionary::compare_sort_keys(first_.key, second_.key) < 0 ? first_ : second_;
            emit_and_fetch(next);
        }
        // Unless the limit stopped the merge, at most one input still has records here, and its
        // rest is copied in order.
        while (written_ < total_ && (first_.has_record || second_.has_record))
            emit_and_fetch(first_.has_record ? first_ : second_);
        if (!dictionary::finish_dictionary(output_, header_, index_.position()))
            fatal_error(message::kDictionaryWriteError);
        return total_;
    }

  private:
    void start_header() {
        // Header fields not set below are taken from the first input; record_count is the capped
        // total, not the plain sum.
        header_ = first_.header;
        header_.column_width.set(
            std::max(first_.header.column_width.get(), second_.header.column_width.get()));
        header_.record_count.set(total_);
        header_.index_step.set(dictionary::index_step_for(total_));
    }

    void emit_and_fetch(Input& input) {
        // The index is told the key before the record is written and its size afterwards. fetch
        // comes last because it overwrites the record and key in `input`.
        index_.before_record(input.key);
        // A copy, trimmed again because fetch left the word padded to the full width for its key.
        dictionary::Headword word = input.record.word;
        dictionary::trim_spaces(word);
        uint16_t size = dictionary::write_stored_record(output_, word, input.record.translation,
                                                        input.record.translation_length);
        if (size == 0) fatal_error(message::kDictionaryWriteError);
        index_.after_record(size);
        ++written_;
        input.fetch();
    }

    Input& first_;
    Input& second_;
    dictionary::ReplacementFile& output_;
    // Must stand before index_, whose constructor is given header_: members are built in the order
    // they are declared.
    dictionary::DictionaryHeader header_;
    dictionary::IndexBuilder index_;
    uint16_t total_ = 0;
    uint16_t written_ = 0;
};

} // namespace

int run(int argc, char** argv) {
    const dictionary::ToolCommandLine line = dictionary::parse_tool_command_line(argc, argv);
    if (dictionary::answer_help_or_version(line, "VocJoin", message::kJoinUsage)) return 0;
    console::write_line(message::kJoinBanner);
    dictionary::refuse_unknown_option(line);
    const std::vector<std::string>& names = line.operands;
    if (names.size() != kArguments) fatal_error(message::kJoinUsage);
    const std::string first_name = dictionary::with_default_extension(names[0]);
    const std::string second_name = dictionary::with_default_extension(names[1]);
    const std::string output_name = dictionary::with_default_extension(names[2]);

    Input first, second;
    open_input(first, first_name);
    open_input(second, second_name);
    // The new file would take the place of an input, which would be lost.
    if (dictionary::names_open_file(output_name.c_str(), first.file.descriptor()) ||
        dictionary::names_open_file(output_name.c_str(), second.file.descriptor()))
        fatal_error(message::kOutputIsInput, output_name);

    dictionary::ReplacementFile output;
    if (!output.open(output_name.c_str(), dictionary::OpenMode::create))
        fatal_error(message::kCannotOpenSpaced, output_name);
    uint16_t count = Merge(first, second, output).run();

    console::write(message::kNewFileHolds);
    console::write_number(count);
    console::write(message::kElements);
    console::line_end();
    console::write_line(message::kOk);
    return 0;
}

} // namespace merger
