#include "builder/analyse_source.h"

#include "builder/sort_entries.h"
#include "builder/source_reader.h"
#include "builder/source_text_form.h"
#include "dictionary/console.h"
#include "dictionary/host_file.h"
#include "dictionary/replacement_file.h"
#include "dictionary/text.h"
#include "dictionary/tool_messages.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace builder {

namespace {

using dictionary::console::fatal_error;
namespace message = dictionary::message;

constexpr uint16_t kMaxColumnWidth = 20;
constexpr uint16_t kColumnMargin = 2;
// Each bucket gathers its records here before they go to the work file in one write.
constexpr uint32_t kStagingBytes = 64 * 1024;
static_assert(kStagingBytes >= dictionary::kMaxRecordSize);

uint16_t record_size(size_t word_length, uint16_t translation_length) {
    return uint16_t(dictionary::kRecordOverhead + word_length + translation_length);
}

// What the sort and the layout were made of, eight bytes of the headword at a time, then both
// lengths: the second pass must find the same, else the records would not stand where the layout
// put them.
uint64_t with_entry(uint64_t hash, const uint8_t* word, size_t word_length,
                    uint16_t translation_length) {
    constexpr uint64_t kPrime = 0x100000001B3;
    for (size_t at = 0; at < word_length; at += sizeof(uint64_t)) {
        uint64_t bytes = 0;
        std::memcpy(&bytes, word + at, std::min(sizeof bytes, word_length - at));
        hash = (hash ^ bytes) * kPrime;
        hash ^= hash >> 29;
    }
    return (hash ^ (uint64_t(word_length) << 16 | translation_length)) * kPrime;
}
constexpr uint64_t kHashStart = 0xCBF29CE484222325;

// Where an entry's headword and translation stand in the source, as the first pass found them,
// with the headword's length in the top byte.
struct SourcePlace {
    uint64_t headword;
    uint64_t translation;
};
constexpr int kLengthShift = 56;

uint64_t measure(dictionary::File& source, BuildState& state, KeyTaker& keys,
                 std::vector<SourcePlace>& places) {
    SourceReader reader(source);
    dictionary::Headword word;
    uint8_t translation[dictionary::kTranslationCapacity];
    uint16_t translation_length = 0;
    uint64_t hash = kHashStart;
    while (reader.read_headword(word)) {
        if (!reader.read_translation(translation, translation_length))
            fatal_error(message::kBadInputStructure);
        state.max_word_len = std::max(state.max_word_len, uint16_t(word.length()));
        state.max_trans_len = std::max(state.max_trans_len, translation_length);
        ++state.entry_count;
        keys.take(word, record_size(word.length(), translation_length));
        hash = with_entry(hash, word.data(), word.length(), translation_length);
        if (state.entry_count <= dictionary::kMaxRecords) {
            places.push_back({reader.headword_offset() | uint64_t(word.length()) << kLengthShift,
                              reader.translation_offset()});
        }
    }
    return hash;
}

// One staging buffer per bucket; without a planned layout (the sort failed, which the writing
// reports) the records go in source order, as one bucket.
class Staging {
  public:
    Staging(dictionary::HostFile& work, const WorkLayout& layout)
        : work_(work), layout_(layout), count_(layout.planned() ? layout.buckets().size() : 1),
          bytes_(new uint8_t[count_ * kStagingBytes]), filled_(count_, 0), written_(count_, 0) {}

    // Room for the largest record, in the bucket of `entry`.
    uint8_t* room(size_t entry) {
        size_t b = bucket(entry);
        if (kStagingBytes - filled_[b] < dictionary::kMaxRecordSize) write_out(b);
        return bytes_.get() + b * kStagingBytes + filled_[b];
    }
    void commit(size_t entry, uint16_t size) { filled_[bucket(entry)] += size; }
    void write_out_all() {
        for (size_t b = 0; b < count_; ++b)
            write_out(b);
    }

  private:
    size_t bucket(size_t entry) const { return layout_.planned() ? layout_.bucket_of(entry) : 0; }
    void write_out(size_t b) {
        if (filled_[b] == 0) return;
        uint64_t at = (layout_.planned() ? layout_.buckets()[b].offset : 0) + written_[b];
        if (!work_.write_at(at, bytes_.get() + b * kStagingBytes, filled_[b]))
            fatal_error(message::kWorkFileFull);
        written_[b] += filled_[b];
        filled_[b] = 0;
    }

    dictionary::HostFile& work_;
    const WorkLayout& layout_;
    size_t count_;
    std::unique_ptr<uint8_t[]> bytes_;
    std::vector<uint32_t> filled_;
    std::vector<uint64_t> written_;
};

// A record whose headword and translation bytes stand in place, plain, put in its dictionary
// form: both lengths set, both texts inverted. Gives its size.
uint16_t finish_record(uint8_t* record, size_t word_length, uint16_t translation_length) {
    uint8_t* translation = record + dictionary::kRecordOverhead + word_length;
    record[0] = uint8_t(word_length);
    record[1 + word_length] = uint8_t(translation_length);
    record[2 + word_length] = uint8_t(translation_length >> 8);
    for (size_t i = 0; i < word_length; ++i)
        record[1 + i] = uint8_t(~record[1 + i]);
    for (size_t i = 0; i < translation_length; ++i)
        translation[i] = uint8_t(~translation[i]);
    return record_size(word_length, translation_length);
}

// The translation is read straight into the record. Gives its size, or 0 when the source holds
// no translation here.
uint16_t make_record(SourceReader& reader, const dictionary::Headword& word, uint8_t* record) {
    std::memcpy(record + 1, word.data(), word.length());
    uint16_t translation_length = 0;
    uint8_t* translation = record + dictionary::kRecordOverhead + word.length();
    if (!reader.read_translation(translation, translation_length)) return 0;
    return finish_record(record, word.length(), translation_length);
}

// Without a planned layout (the sort failed, which the writing reports) the records go to the
// work file in source order, the text read again.
void copy_in_source_order(dictionary::File& source, dictionary::HostFile& work,
                          const BuildState& state) {
    SourceReader reader(source);
    Staging staging(work, state.layout);
    dictionary::Headword word;
    for (size_t entry = 0; reader.read_headword(word); ++entry) {
        uint8_t* record = staging.room(entry);
        uint16_t size = make_record(reader, word, record);
        if (size == 0) fatal_error(message::kBadInputStructure);
        staging.commit(entry, size);
    }
    staging.write_out_all();
}

// The source read forwards in blocks, for bytes at offsets that only grow.
class SourceWindow {
  public:
    explicit SourceWindow(dictionary::File& file) : file_(file) {}

    bool copy(uint64_t offset, size_t count, uint8_t* out) {
        while (count > 0) {
            if (offset < start_) return false;
            if (offset >= start_ + filled_) {
                if (!read_on()) return false;
                continue;
            }
            size_t at = size_t(offset - start_);
            size_t take = std::min(count, size_t(filled_ - at));
            std::memcpy(out, bytes_ + at, take);
            out += take;
            offset += take;
            count -= take;
        }
        return true;
    }

  private:
    bool read_on() {
        start_ += filled_;
        filled_ = 0;
        return file_.read(bytes_, sizeof bytes_, filled_) && filled_ > 0;
    }

    dictionary::File& file_;
    uint8_t bytes_[32768]; // large enough to be read straight from the file
    uint64_t start_ = 0;   // the file offset of bytes_[0]
    uint16_t filled_ = 0;
};

// With the places the first pass found, the second takes each entry's bytes from where they
// stand, without reading the text again; a source that changed since no longer fits and is
// refused.
void copy_by_places(dictionary::File& source, dictionary::HostFile& work, const BuildState& state,
                    const std::vector<SourcePlace>& places, uint64_t first_hash) {
    const WorkLayout& layout = state.layout;
    SourceWindow window(source);
    Staging staging(work, layout);
    uint64_t hash = kHashStart;
    for (size_t entry = 0; entry < places.size(); ++entry) {
        const size_t word_length = size_t(places[entry].headword >> kLengthShift);
        const uint64_t word_offset = places[entry].headword & ((uint64_t(1) << kLengthShift) - 1);
        const uint16_t size = layout.size_of(entry);
        const uint16_t translation_length =
            uint16_t(size - dictionary::kRecordOverhead - word_length);
        uint8_t* record = staging.room(entry);
        uint8_t* translation = record + dictionary::kRecordOverhead + word_length;
        if (!window.copy(word_offset, word_length, record + 1) ||
            !window.copy(places[entry].translation, translation_length, translation))
            fatal_error(message::kBadInputStructure);
        hash = with_entry(hash, record + 1, word_length, translation_length);
        staging.commit(entry, finish_record(record, word_length, translation_length));
    }
    staging.write_out_all();
    if (hash != first_hash) fatal_error(message::kBadInputStructure);
}

std::string temporary_folder() {
    const char* folder = std::getenv("TMPDIR");
    return folder != nullptr && *folder != '\0' ? folder : "/tmp";
}

// In the dictionary's folder, where there is room for the dictionary; else in the folder for
// temporary files.
bool open_work_file(BuildState& state) {
    const size_t slash = state.dictionary_name.rfind('/');
    const std::string folder =
        slash == std::string::npos ? "" : state.dictionary_name.substr(0, slash + 1);
    for (const std::string& place : {folder, temporary_folder()}) {
        int descriptor = dictionary::make_private_work_file(place, kWorkPrefix);
        if (descriptor >= 0) return state.work.adopt(descriptor);
    }
    return false;
}

template <size_t N> std::string utf8_of(const dictionary::cp866::Text<N>& text) {
    return dictionary::console::to_utf8(text.data(), text.size());
}

void report_skipped(const std::vector<SkippedCharacter>& skipped) {
    char code[16];
    for (const SkippedCharacter& character : skipped) {
        std::snprintf(code, sizeof code, "U+%04X ", unsigned(character.code_point));
        dictionary::console::warn(utf8_of(message::kSourceLine) + std::to_string(character.line) +
                                  utf8_of(message::kSkippedCharacter) + code + character.utf8);
    }
}

// The source in VocMake's own form: the file itself, read as it stands, or, for a text in UTF-8
// or with lines ended by LF alone, the text turned into that form in memory. The beginning of the
// file mostly tells.
std::unique_ptr<TextInMemory> converted_source(dictionary::HostFile& source) {
    uint8_t prefix[32768];
    uint16_t got = 0;
    if (!source.read(prefix, sizeof prefix, got) || !source.seek(0)) return nullptr;
    std::string text(reinterpret_cast<const char*>(prefix), got);
    if (shows_own_form(text)) return nullptr;
    if (got == sizeof prefix) {
        uint32_t length = 0;
        if (!source.length(length)) return nullptr;
        text.resize(length);
        if (!source.read_at(0, reinterpret_cast<uint8_t*>(text.data()), length)) return nullptr;
    }
    std::vector<SkippedCharacter> skipped;
    std::optional<std::string> form = as_source_form(text, skipped);
    if (!form) return nullptr;
    report_skipped(skipped);
    return std::make_unique<TextInMemory>(std::move(*form));
}

} // namespace

void analyse_source(BuildState& state) {
    dictionary::HostFile source_file;
    if (!source_file.open(state.source_name.c_str(), dictionary::OpenMode::read_only))
        fatal_error(message::kFileNotFound, state.source_name);
    if (!open_work_file(state)) fatal_error(message::kWorkFileCreateError);
    dictionary::HostFile& work = state.work;

    state.max_trans_len = 0;
    state.max_word_len = 0;
    state.entry_count = 0;
    state.header.eof_mark = dictionary::kMakerEofMark;
    std::memcpy(state.header.signature, dictionary::kSignature, dictionary::kSignatureSize);
    dictionary::console::write_line(message::kAnalysing);
    const std::unique_ptr<TextInMemory> converted = converted_source(source_file);
    dictionary::File& source = converted ? static_cast<dictionary::File&>(*converted) : source_file;

    uint64_t hash = kHashStart;
    std::vector<SourcePlace> places;
    sort_entries(state, [&](KeyTaker& keys) { hash = measure(source, state, keys, places); });
    source.close();
    state.max_word_len = std::min<uint16_t>(state.max_word_len, dictionary::kWordCapacity);
    state.header.column_width.set(
        std::min<uint16_t>(uint16_t(state.max_word_len + kColumnMargin), kMaxColumnWidth));

    // Its first opening succeeded; should this one fail, the text reads as empty.
    source.open(state.source_name.c_str(), dictionary::OpenMode::read_only);
    source.seek(0);
    if (state.layout.planned()) work.reserve(state.layout.total_bytes());
    if (state.layout.planned())
        copy_by_places(source, work, state, places, hash);
    else
        copy_in_source_order(source, work, state);
    source.close();
    if (!work.flush()) fatal_error(message::kWorkFileFull);
}

} // namespace builder
