/*
 * Translates between the byte layout of a dictionary file and plain records in memory, and derives
 * the sort keys and block index that locate records. Reading starts with open_dictionary, which
 * leaves the file at the first record for successive read calls. Writing runs through the header:
 * its index_step must be set before an IndexBuilder is used, each record is bracketed by
 * before_record and after_record, and finish_dictionary comes last. Index keys stay plain until
 * that final step inverts them.
 */
#include "dictionary/dictionary_file.h"

#include "dictionary/text.h"

namespace dictionary {

namespace {

bool check_header(File& file, DictionaryHeader& header) {
    if (!read_exact(file, &header, kHeaderSize)) return false;
    header.eof_mark = kCheckedEofMark;
    return header_matches(file, header.signature, header.file_size);
}

} // namespace

bool header_matches(File& file, const uint8_t* signature, Le32 file_size) {
    for (size_t i = 0; i < kSignatureSize; ++i)
        if (signature[i] != kSignature[i]) return false;
    uint32_t length = 0;
    if (!file.length(length)) return false;
    // Lengths from 0x80000000 up are refused even when both values agree, because the format's
    // size field is signed.
    return file_size.get() == length && int32_t(length) >= 0;
}

OpenResult open_dictionary(File& file, const char* name, DictionaryHeader& header, OpenMode mode) {
    if (!file.open(name, mode)) return OpenResult::cannot_open;
    // The explicit seek puts the file at offset 4046 whatever the length query did to the
    // position.
    if (check_header(file, header) && file.seek(kHeaderSize)) return OpenResult::opened;
    file.close();
    return OpenResult::bad_structure;
}

// On failure the record may be partly overwritten, for example a new headword beside the old
// translation. The end of the file gives the same false as damaged data.
bool read_stored_record(File& file, DictionaryRecord& record) {
    uint8_t word_length = 0;
    if (!read_exact(file, &word_length, 1)) return false;
    // Checked before the text is read, since this byte decides how much goes into the 40-byte
    // buffer.
    if (word_length == 0 || word_length > kWordCapacity) return false;
    if (!read_exact(file, record.word.data(), word_length)) return false;
    record.word.set_length(word_length);
    Le16 translation_length{};
    if (!read_exact(file, &translation_length, sizeof translation_length)) return false;
    if (translation_length.get() > kTranslationCapacity) return false;
    record.translation_length = translation_length.get();
    return read_exact(file, record.translation, record.translation_length);
}

bool read_record(File& file, DictionaryRecord& record) {
    if (!read_stored_record(file, record)) return false;
    invert_bytes(record.word.data(), uint16_t(record.word.length()));
    invert_bytes(record.translation, record.translation_length);
    return true;
}

namespace {

// Lays a record out in one buffer so that it reaches the file in one write.
uint16_t write_record_bytes(File& file, const Headword& word, const uint8_t* translation,
                            uint16_t translation_length, bool invert_translation) {
    // Keeps the copy within bytes, which holds at most 3 + 40 + 512 = 555; the caller sees the
    // same 0 as for a failed write.
    if (translation_length > kTranslationCapacity) return 0;
    uint8_t bytes[kMaxRecordSize];
    size_t word_length = word.length();
    bytes[0] = uint8_t(word_length);
    uint8_t* word_bytes = bytes + 1;
    for (size_t i = 0; i < word_length; ++i)
        word_bytes[i] = uint8_t(~word[i]);
    bytes[1 + word_length] = uint8_t(translation_length);
    bytes[2 + word_length] = uint8_t(translation_length >> 8);
    // Plain loops over whole buffers, which the compiler turns into vector code.
    uint8_t* translation_bytes = bytes + 3 + word_length;
    if (invert_translation) {
        for (size_t i = 0; i < translation_length; ++i)
            translation_bytes[i] = uint8_t(~translation[i]);
    } else {
        for (size_t i = 0; i < translation_length; ++i)
            translation_bytes[i] = translation[i];
    }
    uint16_t size = uint16_t(kRecordOverhead + word_length + translation_length);
    return file.write(bytes, size) ? size : 0;
}

} // namespace

uint16_t write_stored_record(File& file, const Headword& word, const uint8_t* translation,
                             uint16_t translation_length) {
    return write_record_bytes(file, word, translation, translation_length, false);
}

uint16_t write_record(File& file, const Headword& word, const uint8_t* translation,
                      uint16_t translation_length) {
    return write_record_bytes(file, word, translation, translation_length, true);
}

// Because of the padding, a headword and the same headword with trailing spaces get equal keys.
SortKey make_sort_key(const Headword& word) {
    SortKey key;
    for (size_t i = 0; i < kSortKeySize; ++i)
        key.bytes[i] = i < word.length() ? fold_upper(word[i]) : kSpace;
    return key;
}

int compare_sort_keys(const SortKey& a, const SortKey& b) {
    for (size_t i = 0; i < kSortKeySize; ++i)
        if (a.bytes[i] != b.bytes[i]) return a.bytes[i] < b.bytes[i] ? -1 : 1;
    return 0;
}

// 1001 records give (1001 + 499) / 500 = 3, so 334 entries are used; 65535 records give 132.
uint16_t index_step_for(uint32_t record_count) {
    return uint16_t((record_count + kIndexEntries - 1) / kIndexEntries);
}

// With a step of 3, records 1 to 3 fall in block 1 and record 4 in block (4 + 2) / 3 = 2.
uint16_t block_of(uint16_t n, uint16_t index_step) {
    if (index_step == 0) return 0;
    return uint16_t((uint32_t(n) + index_step - 1) / index_step);
}

// Inverse of block_of for a block's start: block 2 with step 3 begins at record 4. Block 0 is not
// valid here, as the unsigned subtraction would wrap.
uint32_t first_record_of_block(uint16_t b, uint16_t index_step) {
    return (uint32_t(b) - 1) * index_step + 1;
}

void clear_index(DictionaryHeader& header) {
    for (IndexEntry& entry : header.index) {
        for (uint8_t& byte : entry.key)
            byte = kSpace;
        entry.offset.set(0);
    }
}

// records_ counts the records already written, so a step of 3 takes keys before records 1, 4 and
// 7.
bool IndexBuilder::takes_key() const {
    uint16_t step = header_.index_step.get();
    return step != 0 && records_ % step == 0 && next_entry_ <= kIndexEntries;
}

void IndexBuilder::before_record(const SortKey& key) {
    if (!takes_key()) return;
    IndexEntry& entry = header_.index[next_entry_ - 1];
    for (size_t i = 0; i < kIndexKeySize; ++i)
        entry.key[i] = key.bytes[i];
    entry.offset.set(position_);
    ++next_entry_;
}

void IndexBuilder::after_record(uint16_t record_size) {
    position_ += record_size;
    ++records_;
}

// The keys are inverted in place, so a second call on the same header would turn them back to
// plain. The length must be the file's real one, or header_matches will refuse the file later.
bool finish_dictionary(File& file, DictionaryHeader& header, uint32_t length) {
    for (IndexEntry& entry : header.index)
        invert_bytes(entry.key, kIndexKeySize);
    header.file_size.set(length);
    // A file whose header did not go out stays open: the caller must not take it for complete.
    return file.seek(0) && file.write(&header, kHeaderSize) && file.close();
}

} // namespace dictionary
