/*
 * Opens a dictionary file and brings single records from it into memory, with the display lines
 * cut from them. open_dictionary_file checks the header and drops the cache; after that a fetch
 * picks a start, either a record the cache knows or the first of n's block, walks the file forward
 * to n and replaces the cache. Headword and translation are read in two steps, and
 * translation_pending_ tells whether the second is still due. The translation buffer doubles as
 * room for the file path, so composing a path destroys the translation in memory.
 */
#include "resident/loaded_dictionary.h"

#include "dictionary/text.h"
#include "platform/start_up.h"
#include "resident/byte_copy.h"

namespace resident {

using dictionary::kIndexEntries;

namespace {

constexpr uint8_t kNamePartMax = 8;
constexpr uint8_t kExtensionMax = 4; // the dot included

bool is_directory_end(uint8_t c) {
    return c == '\\' || c == ':';
}

// The length of the directory part: up to and including the last "\" or ":".
size_t directory_length(const uint8_t* name, size_t length) {
    // C:\D\WORDS gives 5, C:WORDS gives 2 and a bare WORDS gives 0.
    size_t end = 0;
    for (size_t i = 0; i < length; ++i)
        if (is_directory_end(name[i])) end = i + 1;
    return end;
}

// The `width` cells of a display line of `text` shown from its character p (from 1): a mark
// where more lies to the left, the characters (spaces past the end), a mark where more lies to
// the right.
void build_line(uint8_t* out, const uint8_t* text, uint32_t length, uint32_t p, uint32_t width) {
    // Two cells go to the marks, so a width below 2 would wrap here. Six characters in width 5
    // leave 3 cells: p = 1 shows characters 1 to 3 with only the right mark, p = 4 shows 4 to 6
    // with only the left one.
    uint32_t cells = width - 2;
    uint32_t shown = length >= p ? length - p + 1 : 0;
    if (shown > cells) shown = cells;
    out[0] = p > 1 ? kMoreLeft : kBlank;
    if (shown > 0) copy_bytes(out + 1, text + p - 1, shown);
    fill_bytes(out + 1 + shown, kBlank, cells - shown);
    out[width - 1] = p + cells <= length ? kMoreRight : kBlank;
}

} // namespace

ZANT_START_UP void LoadedDictionary::set_program_directory(const uint8_t* path, uint8_t length) {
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
    // The search begins after the directory, so a dot in a directory's name is not taken for the
    // start of the extension.
    size_t dot = directory;
    while (dot < length && name_[dot] != '.')
        ++dot;
    size_t name_part = dot - directory;
    size_t extension = length - dot;
    if (directory > 0)
        append(name_.data(), directory);
    else
        append(program_directory_.data(), program_directory_.length());
    // DICTIONARY.TEXT is cut to DICTIONA.TEX; a name ending in a bare dot keeps the dot and gets
    // no default extension.
    append(name_.data() + directory, name_part < kNamePartMax ? name_part : kNamePartMax);
    if (extension > 0)
        append(name_.data() + dot, extension < kExtensionMax ? extension : kExtensionMax);
    else
        append(dictionary::kDefaultExtension, sizeof dictionary::kDefaultExtension);
    path[out] = 0;
    return reinterpret_cast<const char*>(path);
}

bool LoadedDictionary::read_header() {
    if (!dictionary::read_exact(file_, &header_, dictionary::kIndexOffset)) return false;
    header_.eof_mark = dictionary::kCheckedEofMark;
    if (!dictionary::header_matches(file_, header_.signature, header_.file_size)) return false;
    for (uint8_t* key : header_.keys) {
        dictionary::IndexEntry entry;
        // There is no seek in this loop: the file has to stand at the start of the index when it
        // begins.
        if (!dictionary::read_exact(file_, &entry, sizeof entry)) return false;
        copy_bytes(key, entry.key, dictionary::kIndexKeySize);
        dictionary::invert_bytes(key, dictionary::kIndexKeySize);
    }
    return true;
}

bool LoadedDictionary::read_block_offset(uint16_t b, uint32_t& offset) {
    dictionary::Le32 stored{};
    // Blocks count from 1, so block 3 lies two entries past kIndexOffset. read_headword_of rules
    // out block 0, for which b - 1 would wrap.
    uint32_t at = dictionary::kIndexOffset + uint32_t(b - 1) * sizeof(dictionary::IndexEntry) +
                  offsetof(dictionary::IndexEntry, offset);
    if (!file_.seek(at) || !dictionary::read_exact(file_, &stored, sizeof stored)) return false;
    offset = stored.get();
    return true;
}

dictionary::OpenResult LoadedDictionary::open_dictionary_file() {
    // Cleared before anything can fail, so that after a failed open record_count() is 0 and no
    // offset of the former file is left in the cache.
    loaded_ = false;
    cache_ = RecordCache{};
    translation_pending_ = false;
    if (file_.is_open()) file_.close();
    dictionary::OpenResult result = dictionary::OpenResult::cannot_open;
    if (file_.open(compose_path(), dictionary::OpenMode::read_write)) {
        result =
            read_header() ? dictionary::OpenResult::opened : dictionary::OpenResult::bad_structure;
        if (result != dictionary::OpenResult::opened) file_.close();
    }
    if (result != dictionary::OpenResult::opened) {
        empty_titles();
        return result;
    }
    loaded_ = true;
    // A damaged header must not make a title run past its field.
    header_.title1.set_length(header_.title1.length());
    header_.title2.set_length(header_.title2.length());
    // A stored 0 becomes 2, the two mark cells build_line needs; 25 becomes 20, the capacity of
    // the headword line.
    uint16_t width = header_.column_width.get();
    column_width_ = width < kMinColumnWidth          ? kMinColumnWidth
                    : width > HeadwordLine::capacity ? uint16_t(HeadwordLine::capacity)
                                                     : width;
    return result;
}

// The three are records n - 1, n and n + 1 of the last fetch (any of them unknown): the first
// that fits is the nearest below or at n.
KnownRecord RecordCache::best_start(uint32_t first, uint16_t n) const {
    auto fits = [&](const KnownRecord& known) {
        return known.number != 0 && first <= known.number && known.number <= n;
    };
    // After a fetch of 10 the cache holds 9, 10 and 11. With `first` at 1, a request for 12 starts
    // at 11, one for 9 at 9, and one for 5 finds nothing. A record below `first` is refused
    // because the block's own start is nearer to n.
    if (fits(next)) return next;
    if (fits(last)) return last;
    if (fits(previous)) return previous;
    return KnownRecord{};
}

KnownRecord RecordCache::find(uint16_t n) const {
    // With both bounds at n, only an exact match fits.
    return best_start(n, n);
}

bool LoadedDictionary::read_head(uint32_t offset) {
    uint8_t word_length = 0;
    dictionary::Le16 translation_length{};
    if (!file_.seek(offset) || !dictionary::read_exact(file_, &word_length, 1)) return false;
    // Checked before the read, so that a length from the file cannot carry it past the word's
    // buffer.
    if (word_length == 0 || word_length > dictionary::kWordCapacity) return false;
    if (!dictionary::read_exact(file_, record_.word.data(), word_length)) return false;
    record_.word.set_length(word_length);
    if (!dictionary::read_exact(file_, &translation_length, sizeof translation_length))
        return false;
    if (translation_length.get() > dictionary::kTranslationCapacity) return false;
    record_.translation_length = translation_length.get();
    return true;
}

bool LoadedDictionary::read_records(KnownRecord start, uint16_t n, RecordCache& run) {
    uint32_t offset = start.offset;
    // The counter is wider than n so that the loop ends for n = 65535 too; a 16-bit one would wrap
    // to 0 and go on.
    for (uint32_t i = start.number; i <= n; ++i) {
        run.previous = run.last;
        run.last = KnownRecord{uint16_t(i), offset};
        // The records before n are read and dropped: only n's headword needs its spaces.
        if (i == n) fill_bytes(record_.word.data(), kBlank, dictionary::kWordCapacity);
        ++records_read_;
        if (!read_head(offset)) return false;
        offset += dictionary::kRecordOverhead + record_.word.length() + record_.translation_length;
    }
    // For n = 65535 the number wraps to 0, which marks the entry as none.
    run.next = KnownRecord{uint16_t(n + 1), offset};
    return true;
}

bool LoadedDictionary::read_headword_of(uint16_t n) {
    // Cleared first because the word in memory is about to be overwritten: after a failed read,
    // fetch_record must not take it for the headword of cache_.last.
    translation_pending_ = false;
    uint16_t step = header_.index_step.get();
    uint16_t block = dictionary::block_of(n, step);
    // An index step of 0, or one too small for the record count, names no entry of the index.
    if (block < 1 || block > kIndexEntries) return false;
    uint32_t first = dictionary::first_record_of_block(block, step);
    KnownRecord start = cache_.best_start(first, n);
    if (start.number == 0) {
        start.number = uint16_t(first);
        if (!read_block_offset(block, start.offset)) return false;
    }
    RecordCache run;
    bool read = read_records(start, n, run);
    // Only the word's own length is inverted; the spaces filled in behind it are plain already.
    dictionary::invert_bytes(record_.word.data(), uint16_t(record_.word.length()));
    if (!read) return false;
    // A run of one record knows nothing of the one before it; the old cache may.
    if (run.previous.number == 0 && n > 1) run.previous = cache_.find(uint16_t(n - 1));
    // Replaced only after find has searched the old cache: fetching 11 right after 10 starts at
    // 11, so the run lacks 10, which the old cache still holds as its last.
    cache_ = run;
    translation_pending_ = true;
    return true;
}

bool LoadedDictionary::read_translation() {
    translation_pending_ = false;
    fill_bytes(record_.translation, kBlank, dictionary::kTranslationCapacity);
    // Relies on cache_.last being the record whose headword is in memory, so it may only follow a
    // successful read_headword_of.
    uint32_t at = cache_.last.offset + dictionary::kRecordOverhead + record_.word.length();
    if (!file_.seek(at) ||
        !dictionary::read_exact(file_, record_.translation, record_.translation_length))
        return false;
    dictionary::invert_bytes(record_.translation, record_.translation_length);
    return true;
}

bool LoadedDictionary::read_failed() {
    // The result is always false, so that callers can return it directly once the line is rebuilt.
    build_headword_line(1);
    return false;
}

bool LoadedDictionary::fetch_headword(uint16_t n) {
    return read_headword_of(n) || read_failed();
}

bool LoadedDictionary::fetch_record(uint16_t n, LineBuffer& translation_line) {
    // After fetch_headword(12), fetch_record(12) goes straight to the translation. A second
    // fetch_record(12) finds the flag cleared and reads the headword again, starting from the
    // cached offset.
    bool headword_read = translation_pending_ && cache_.last.number == n;
    if ((!headword_read && !read_headword_of(n)) || !read_translation()) return read_failed();
    build_headword_line(1);
    build_translation_line(1, translation_line);
    return true;
}

void LoadedDictionary::build_headword_line(uint16_t p) {
    build_line(headword_line_.data(), record_.word.data(), record_.word.length(), p, column_width_);
    headword_line_.set_length(column_width_);
}

void LoadedDictionary::build_translation_line(uint16_t p, LineBuffer& line) {
    uint32_t width = translation_line_width(uint8_t(column_width_));
    build_line(line.data(), record_.translation, record_.translation_length, p, width);
    line.set_length(width);
}

} // namespace resident
