// The byte layout of a dictionary file: a 4046-byte header holding a 500-entry index, then the
// records back to back in sort-key order. Text bytes of records and index keys are stored inverted.
#pragma once

#include "dictionary/length_string.h"
#include "dictionary/little_endian.h"

#include <stddef.h>
#include <stdint.h>

namespace dictionary {

constexpr uint16_t kHeaderSize = 4046;
constexpr uint16_t kIndexEntries = 500;
constexpr size_t kWordCapacity = 40;
constexpr uint16_t kTranslationCapacity = 512;
constexpr size_t kTitle1Capacity = 10;
constexpr size_t kTitle2Capacity = 15;
constexpr size_t kSortKeySize = 40;
constexpr size_t kIndexKeySize = 4;
constexpr uint16_t kMaxRecords = 65535;
// Record layout: length byte, headword, 16-bit translation length, translation.
constexpr uint16_t kRecordOverhead = 3;
constexpr uint16_t kMaxRecordSize = kRecordOverhead + kWordCapacity + kTranslationCapacity;

constexpr size_t kSignatureSize = 8;
constexpr uint8_t kSignature[kSignatureSize] = {'Z', 'A', 'N', 'T', ' ', '3', '.', '2'};

// Byte 0 of a header: VocMake writes Ctrl-Z; VocJoin writes the signature's length, which is also
// what the signature check leaves in the header held in memory.
constexpr uint8_t kMakerEofMark = 0x1A;
constexpr uint8_t kCheckedEofMark = 0x08;

constexpr uint8_t kSpace = 0x20;

using Headword = LengthString<kWordCapacity>;
using Title1 = LengthString<kTitle1Capacity>;
using Title2 = LengthString<kTitle2Capacity>;

struct IndexEntry {
    uint8_t key[kIndexKeySize]; // first bytes of the block's first sort key, inverted
    Le32 offset;                // file offset of the block's first record
};
static_assert(sizeof(IndexEntry) == 8);

struct DictionaryHeader {
    uint8_t eof_mark;
    uint8_t signature[kSignatureSize];
    Le16 column_width;
    Le16 record_count;
    Le16 index_step;
    Title1 title1;
    Le32 file_size; // signed in the format; a negative value can never match a file's length
    Title2 title2;
    IndexEntry index[kIndexEntries]; // entry b (from 1) is index[b - 1]
};
static_assert(sizeof(DictionaryHeader) == kHeaderSize);
// Where the fields lie in the bytes of a file.
constexpr size_t kSignatureOffset = offsetof(DictionaryHeader, signature);
constexpr size_t kColumnWidthOffset = offsetof(DictionaryHeader, column_width);
constexpr size_t kRecordCountOffset = offsetof(DictionaryHeader, record_count);
constexpr size_t kIndexStepOffset = offsetof(DictionaryHeader, index_step);
constexpr size_t kTitle1Offset = offsetof(DictionaryHeader, title1);
constexpr size_t kFileSizeOffset = offsetof(DictionaryHeader, file_size);
constexpr size_t kTitle2Offset = offsetof(DictionaryHeader, title2);
constexpr size_t kIndexOffset = offsetof(DictionaryHeader, index);
static_assert(kSignatureOffset == 1);
static_assert(kColumnWidthOffset == 9);
static_assert(kRecordCountOffset == 11);
static_assert(kIndexStepOffset == 13);
static_assert(kTitle1Offset == 15);
static_assert(kFileSizeOffset == 26);
static_assert(kTitle2Offset == 30);
static_assert(kIndexOffset == 46);

// One record in memory. Whether the text is plain or still inverted depends on who filled it.
struct DictionaryRecord {
    Headword word;
    uint16_t translation_length;
    uint8_t translation[kTranslationCapacity];
};

struct SortKey {
    uint8_t bytes[kSortKeySize];
};

} // namespace dictionary
