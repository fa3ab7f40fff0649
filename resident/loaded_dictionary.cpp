#include "resident/loaded_dictionary.h"

#include "dictionary/dictionary_file.h"
#include "dictionary/text.h"
#include "resident/texts.h"

namespace resident {

using dictionary::kIndexEntries;

namespace {

constexpr uint8_t kNamePartMax = 8;
constexpr uint8_t kExtensionMax = 4; // the dot included
constexpr uint8_t kErrorLineMax = 79;

bool is_directory_end(uint8_t c) {
    return c == '\\' || c == ':';
}

// The length of the directory part: up to and including the last "\" or ":".
size_t directory_length(const uint8_t* name, size_t length) {
    size_t end = 0;
    for (size_t i = 0; i < length; ++i)
        if (is_directory_end(name[i])) end = i + 1;
    return end;
}

void fill_spaces(uint8_t* bytes, size_t count) {
    for (size_t i = 0; i < count; ++i)
        bytes[i] = kBlank;
}

} // namespace

void LoadedDictionary::set_program_directory(const uint8_t* path, uint8_t length) {
    program_directory_.assign(path, directory_length(path, length));
}

void LoadedDictionary::empty_titles() {
    header_.title1.set_length(0);
    header_.title2.set_length(0);
}

const char* LoadedDictionary::compose_path() {
    uint8_t* path = text_buffer();
    size_t out = 0;
    auto append = [&](const uint8_t* bytes, size_t count) {
        for (size_t i = 0; i < count; ++i)
            path[out++] = bytes[i];
    };
    size_t length = name_.length();
    size_t directory = directory_length(name_.data(), length);
    size_t dot = directory;
    while (dot < length && name_[dot] != '.')
        ++dot;
    size_t name_part = dot - directory;
    size_t extension = length - dot;
    if (directory > 0)
        append(name_.data(), directory);
    else
        append(program_directory_.data(), program_directory_.length());
    append(name_.data() + directory, name_part < kNamePartMax ? name_part : kNamePartMax);
    if (extension > 0)
        append(name_.data() + dot, extension < kExtensionMax ? extension : kExtensionMax);
    else
        append(dictionary::kDefaultExtension, sizeof dictionary::kDefaultExtension);
    path[out] = 0;
    return reinterpret_cast<const char*>(path);
}

void LoadedDictionary::report_open_failure(const uint8_t* message, uint8_t length) {
    LineBuffer& line = screen_.line();
    line.assign(message, length);
    for (size_t i = 0; i < name_.length() && line.length() < kErrorLineMax; ++i)
        line.push_back(name_[i]);
    empty_titles();
}

bool LoadedDictionary::open_dictionary_file() {
    loaded_ = false;
    cache_ = RecordCache{};
    if (file_.is_open()) file_.close();
    switch (dictionary::open_dictionary(file_, compose_path(), header_)) {
    case dictionary::OpenResult::cannot_open:
        report_open_failure(text::kFileNotFound.data(), text::kFileNotFound.length());
        return false;
    case dictionary::OpenResult::bad_structure:
        report_open_failure(text::kBadStructure.data(), text::kBadStructure.length());
        return false;
    case dictionary::OpenResult::opened:
        break;
    }
    loaded_ = true;
    for (dictionary::IndexEntry& entry : header_.index)
        dictionary::invert_bytes(entry.key, dictionary::kIndexKeySize);
    // A damaged header must not make a title run past its field.
    header_.title1.set_length(header_.title1.length());
    header_.title2.set_length(header_.title2.length());
    uint16_t width = header_.column_width.get();
    column_width_ = width < kMinColumnWidth          ? kMinColumnWidth
                    : width > HeadwordLine::capacity ? uint16_t(HeadwordLine::capacity)
                                                     : width;
    return true;
}

KnownRecord RecordCache::best_start(uint32_t first, uint16_t n) const {
    KnownRecord best;
    const KnownRecord candidates[] = {previous, last, next};
    for (const KnownRecord& known : candidates)
        if (known.number != 0 && first <= known.number && known.number <= n &&
            known.number > best.number)
            best = known;
    return best;
}

KnownRecord RecordCache::find(uint16_t n) const {
    return best_start(n, n);
}

bool LoadedDictionary::read_records(KnownRecord start, uint16_t n, RecordCache& run) {
    if (!file_.seek(start.offset)) return false;
    uint32_t offset = start.offset;
    for (uint32_t i = start.number; i <= n; ++i) {
        run.previous = run.last;
        run.last = KnownRecord{uint16_t(i), offset};
        // The records before n are read and dropped: only n's buffers need their spaces.
        if (i == n) {
            fill_spaces(record_.word.data(), dictionary::kWordCapacity);
            fill_spaces(record_.translation, dictionary::kTranslationCapacity);
        }
        ++records_read_;
        if (!dictionary::read_stored_record(file_, record_)) return false;
        offset += dictionary::kRecordOverhead + record_.word.length() + record_.translation_length;
    }
    run.next = KnownRecord{uint16_t(n + 1), offset};
    return true;
}

bool LoadedDictionary::fetch_record(uint16_t n) {
    uint16_t step = header_.index_step.get();
    uint16_t block = dictionary::block_of(n, step);
    bool read = false;
    RecordCache run;
    // An index step of 0, or one too small for the record count, names no entry of the index.
    if (block >= 1 && block <= kIndexEntries) {
        uint32_t first = dictionary::first_record_of_block(block, step);
        KnownRecord start = cache_.best_start(first, n);
        if (start.number == 0)
            start = KnownRecord{uint16_t(first), header_.index[block - 1].offset.get()};
        read = read_records(start, n, run);
    }
    dictionary::invert_bytes(record_.word.data(), uint16_t(record_.word.length()));
    dictionary::invert_bytes(record_.translation, record_.translation_length);
    build_headword_line(1);
    if (!read) {
        screen_.show_error(text::kInputOutputError);
        return false;
    }
    build_translation_line(1);
    // A run of one record knows nothing of the one before it; the old cache may.
    if (run.previous.number == 0 && n > 1) run.previous = cache_.find(uint16_t(n - 1));
    cache_ = run;
    return true;
}

void LoadedDictionary::build_headword_line(uint16_t p) {
    uint16_t width = column_width_;
    uint16_t length = uint16_t(record_.word.length());
    headword_line_.set_length(0);
    headword_line_.push_back(p > 1 ? kMoreLeft : kBlank);
    for (uint32_t i = p; i < uint32_t(p) + width - 2; ++i)
        headword_line_.push_back(i <= length ? record_.word[i - 1] : kBlank);
    headword_line_.push_back(uint32_t(p) + width - 3 < length ? kMoreRight : kBlank);
}

void LoadedDictionary::build_translation_line(uint16_t p) {
    uint32_t width = 76 - column_width_;
    uint32_t length = record_.translation_length;
    LineBuffer& line = screen_.line();
    line.set_length(0);
    line.push_back(p > 1 ? kMoreLeft : kBlank);
    for (uint32_t i = p; i < p + width - 2; ++i)
        line.push_back(i <= length ? record_.translation[i - 1] : kBlank);
    line.push_back(uint32_t(p) + width - 2 <= length ? kMoreRight : kBlank);
}

} // namespace resident
