#include "builder/write_dictionary.h"

#include "dictionary/console.h"
#include "dictionary/dictionary_file.h"
#include "dictionary/same_file.h"
#include "dictionary/text.h"
#include "dictionary/tool_messages.h"

#include <cstring>
#include <unistd.h>

namespace builder {

namespace {

using dictionary::console::fatal_error;
namespace message = dictionary::message;

struct Entry {
    dictionary::Headword word;
    uint8_t translation[dictionary::kTranslationCapacity];
    uint16_t translation_length = 0;
};

// The work file pads a translation with spaces to the longest one; most of that padding is
// dropped here 32 bytes at a time, ahead of the byte-wise trimming.
uint16_t without_padding(const uint8_t* bytes, uint16_t length) {
    constexpr uint16_t kStep = 32;
    constexpr uint64_t kEightSpaces = 0x2020202020202020;
    while (length >= kStep) {
        uint64_t words[kStep / sizeof(uint64_t)];
        std::memcpy(words, bytes + length - kStep, kStep);
        if (((words[0] ^ kEightSpaces) | (words[1] ^ kEightSpaces) | (words[2] ^ kEightSpaces) |
             (words[3] ^ kEightSpaces)) != 0)
            break;
        length = uint16_t(length - kStep);
    }
    return length;
}

// The headword into a buffer of 40 spaces, then the translation, as the work file holds them;
// the translation's padding is not copied.
bool read_entry(dictionary::HostFile& work, uint32_t offset, const BuildState& state,
                Entry& entry) {
    const uint8_t* record =
        work.seek(offset) ? work.view(uint16_t(state.work_record_length())) : nullptr;
    if (record == nullptr) return false;
    std::memset(entry.word.data(), dictionary::kSpace, entry.word.capacity);
    std::memcpy(entry.word.data(), record, state.max_word_len);
    entry.word.set_length(entry.word.capacity);
    entry.translation_length = without_padding(record + state.max_word_len, state.max_trans_len);
    std::memcpy(entry.translation, record + state.max_word_len, entry.translation_length);
    return true;
}

} // namespace

void write_dictionary(CallbackSort& sort, BuildState& state, dictionary::HostFile& work,
                      const std::function<uint32_t(const uint8_t*)>& work_offset_of) {
    // Making the dictionary empties any file of its name: the source text would be lost, the work
    // file still being read would be destroyed.
    const char* name = state.dictionary_name.c_str();
    if (dictionary::name_the_same_file(name, state.source_name.c_str()))
        fatal_error(message::kDictionaryIsSource, state.dictionary_name);
    if (dictionary::names_open_file(name, work.descriptor()))
        fatal_error(message::kDictionaryIsWorkFile, state.dictionary_name);
    dictionary::HostFile file;
    if (!file.open(state.dictionary_name.c_str(), dictionary::OpenMode::create))
        fatal_error(message::kCannotOpenSpaced, state.dictionary_name);
    dictionary::DictionaryHeader& header = state.header;
    header.record_count.set(uint16_t(state.entry_count));
    header.index_step.set(dictionary::index_step_for(state.entry_count));
    dictionary::clear_index(header);
    if (!file.seek(dictionary::kHeaderSize)) fatal_error(message::kDictionaryWriteError);

    dictionary::IndexBuilder index(header);
    Entry entry;
    uint32_t element = 0;
    while (sort.sort_get(&element)) {
        if (!read_entry(work, work_offset_of(reinterpret_cast<const uint8_t*>(&element)), state,
                        entry))
            fatal_error(message::kDictionaryWriteError);
        if (index.takes_key()) index.before_record(dictionary::make_sort_key(entry.word));
        entry.word.set_length(state.max_word_len);
        dictionary::trim_spaces(entry.word);
        dictionary::trim_spaces(entry.translation, entry.translation_length);
        uint16_t size =
            dictionary::write_record(file, entry.word, entry.translation, entry.translation_length);
        if (size == 0) fatal_error(message::kDictionaryWriteError);
        index.after_record(size);
    }
    work.close();
    ::unlink(state.work_name.c_str());
    // Nothing after the last record would otherwise report a failure; a header that did not reach
    // the disk leaves no valid dictionary, so it is reported.
    if (!dictionary::finish_dictionary(file, header, index.position()))
        fatal_error(message::kDictionaryWriteError);
}

} // namespace builder
