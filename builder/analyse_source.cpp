#include "builder/analyse_source.h"

#include "builder/source_reader.h"
#include "dictionary/console.h"
#include "dictionary/host_file.h"
#include "dictionary/text.h"
#include "dictionary/tool_messages.h"

#include <algorithm>
#include <cstring>

namespace builder {

namespace {

using dictionary::console::fatal_error;
namespace message = dictionary::message;

constexpr uint16_t kMaxColumnWidth = 20;
constexpr uint16_t kColumnMargin = 2;

void measure(dictionary::File& source, BuildState& state) {
    SourceReader reader(source);
    dictionary::Headword word;
    uint8_t translation[dictionary::kTranslationCapacity];
    uint16_t translation_length = 0;
    while (reader.read_headword(word)) {
        if (!reader.read_translation(translation, translation_length))
            fatal_error(message::kBadInputStructure);
        state.max_word_len = std::max(state.max_word_len, uint16_t(word.length()));
        state.max_trans_len = std::max(state.max_trans_len, translation_length);
        ++state.entry_count;
    }
}

// Headword and translation, each padded with spaces to the longest of its kind, made in place
// in the work file's buffer. The translation is read straight into the record, which has room
// for the longest one a source may hold.
void copy_to_work_file(dictionary::File& source, dictionary::HostFile& work,
                       const BuildState& state) {
    static_assert(dictionary::kWordCapacity + dictionary::kTranslationCapacity <=
                  dictionary::HostFile::kViewLimit);
    SourceReader reader(source);
    dictionary::Headword word;
    uint16_t translation_length = 0;
    while (reader.read_headword(word)) {
        uint8_t* record =
            work.space(uint16_t(state.max_word_len + dictionary::kTranslationCapacity));
        if (record == nullptr) fatal_error(message::kWorkFileFull);
        size_t kept = std::min<size_t>(word.length(), state.max_word_len);
        std::memcpy(record, word.data(), kept);
        std::memset(record + kept, dictionary::kSpace, state.max_word_len - kept);
        uint8_t* translation = record + state.max_word_len;
        // The first pass made sure that a translation follows; should the source have changed
        // since, a missing one is written as spaces and a longer one is cut.
        if (!reader.read_translation(translation, translation_length)) translation_length = 0;
        translation_length = std::min(translation_length, state.max_trans_len);
        std::memset(translation + translation_length, dictionary::kSpace,
                    state.max_trans_len - translation_length);
        if (!work.commit(uint16_t(state.work_record_length()))) fatal_error(message::kWorkFileFull);
    }
}

} // namespace

void analyse_source(BuildState& state) {
    dictionary::HostFile source;
    if (!source.open(state.source_name.c_str(), dictionary::OpenMode::read_only))
        fatal_error(message::kFileNotFound, state.source_name);
    dictionary::HostFile work;
    if (!work.open(state.work_name.c_str(), dictionary::OpenMode::create))
        fatal_error(message::kWorkFileCreateError);

    state.max_trans_len = 0;
    state.max_word_len = 0;
    state.entry_count = 0;
    state.header.eof_mark = dictionary::kMakerEofMark;
    std::memcpy(state.header.signature, dictionary::kSignature, dictionary::kSignatureSize);
    dictionary::console::write_line(message::kAnalysing);

    measure(source, state);
    source.close();
    state.max_word_len = std::min<uint16_t>(state.max_word_len, dictionary::kWordCapacity);
    state.header.column_width.set(
        std::min<uint16_t>(uint16_t(state.max_word_len + kColumnMargin), kMaxColumnWidth));

    // Its first opening succeeded; should this one fail, the text reads as empty.
    source.open(state.source_name.c_str(), dictionary::OpenMode::read_only);
    work.reserve(uint64_t(state.entry_count) * state.work_record_length());
    copy_to_work_file(source, work, state);
    source.close();
    if (!work.close()) fatal_error(message::kWorkFileFull);
}

} // namespace builder
