/*
 * Checks the dictionary format from both sides, on files held in memory. A file is a header of
 * 4046 bytes with a sparse index, followed by records whose text is stored inverted. Writing goes
 * past the header first, lets IndexBuilder note keys and offsets as the records go out, and puts
 * the header in place last. Reading opens the file, which checks the header and stops at the first
 * record, and then takes one record after another. The rest covers damaged files and the
 * arithmetic of steps, blocks and sort keys.
 */
#include "dictionary/dictionary_file.h"

#include "dictionary/text.h"
#include "tests/dictionary/memory_file.h"
#include "tests/dictionary/worked_example.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace dictionary {
namespace {

using testing::is_uninterpreted_title_byte;
using testing::MemoryFile;
using testing::worked_example;
using Bytes = std::vector<uint8_t>;

Headword word_of(const std::string& text) {
    Headword w;
    w.assign(reinterpret_cast<const uint8_t*>(text.data()), text.size());
    return w;
}

// Writes records in the given order the way both writers do: index filled on the way, header last.
void write_dictionary(MemoryFile& file,
                      const std::vector<std::pair<std::string, std::string>>& entries,
                      uint16_t column_width) {
    DictionaryHeader header{};
    header.eof_mark = kMakerEofMark;
    std::memcpy(header.signature, kSignature, kSignatureSize);
    header.column_width.set(column_width);
    header.record_count.set(uint16_t(entries.size()));
    // The step has to be known before the first record, because it decides which records get an
    // index entry.
    header.index_step.set(index_step_for(uint32_t(entries.size())));
    header.title1.assign(" \x8f\xe0\xa8\xa7\xad\xa0\xaa ");
    header.title2.assign(" \x8a\xae\xac\xac\xa5\xad\xe2\xa0\xe0\xa8\xa9 ");
    clear_index(header);
    // A failed ASSERT in this helper leaves only the helper; the calling test goes on with
    // whatever the file holds.
    ASSERT_TRUE(file.open("x", OpenMode::create));
    // The place of the header is skipped now and filled by finish_dictionary, when the index and
    // the file size are known.
    ASSERT_TRUE(file.seek(kHeaderSize));
    IndexBuilder index(header);
    for (const auto& [word, translation] : entries) {
        Headword w = word_of(word);
        // The key is offered before the record is written, while the builder's position is still
        // the start of that record. after_record then moves it on by the size; swapping the two
        // would make entries point one record too far.
        index.before_record(make_sort_key(w));
        uint16_t size = write_record(file, w, reinterpret_cast<const uint8_t*>(translation.data()),
                                     uint16_t(translation.size()));
        // The 3 is one byte for the headword's length and two for the translation's.
        ASSERT_EQ(size, 3 + word.size() + translation.size());
        index.after_record(size);
    }
    ASSERT_TRUE(finish_dictionary(file, header, index.position()));
}

TEST(DictionaryWriting, WorkedExampleByteForByte) {
    MemoryFile file;
    write_dictionary(file, {{"cat", "\xaa\xae\xe2"}, {"dog", "\xe1\xae\xa1\xa0\xaa\xa0"}}, 5);
    Bytes expected = worked_example();
    ASSERT_EQ(file.bytes.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        if (!is_uninterpreted_title_byte(i)) {
            ASSERT_EQ(file.bytes[i], expected[i]) << "offset " << i;
        }
    }
    // finish_dictionary closes the file as well as writing the header.
    EXPECT_FALSE(file.is_open);
}

TEST(DictionaryWriting, EmptyDictionaryIsJustTheHeader) {
    MemoryFile file;
    write_dictionary(file, {}, 2);
    ASSERT_EQ(file.bytes.size(), 4046u);
    DictionaryHeader header;
    std::memcpy(&header, file.bytes.data(), kHeaderSize);
    EXPECT_EQ(header.record_count.get(), 0);
    EXPECT_EQ(header.index_step.get(), 0);
    EXPECT_EQ(header.file_size.get(), 4046u);
    for (const IndexEntry& entry : header.index) {
        EXPECT_EQ(entry.offset.get(), 0u);
        for (uint8_t byte : entry.key)
            EXPECT_EQ(byte, 0xDF);
    }
}

TEST(DictionaryWriting, IndexEntriesUsedFollowTheStep) {
    // The used entries are the records divided by the step, rounded up: 1001 records with step 3
    // give 334. Going from 500 to 501 records doubles the step and halves the entries used.
    const struct {
        uint32_t records;
        uint16_t step;
        uint16_t used;
    } cases[] = {{1, 1, 1}, {500, 1, 500}, {501, 2, 251}, {1000, 2, 500}, {1001, 3, 334}};
    for (const auto& c : cases) {
        std::vector<std::pair<std::string, std::string>> entries;
        for (uint32_t n = 0; n < c.records; ++n) {
            char word[16];
            std::snprintf(word, sizeof word, "w%05u", unsigned(n));
            entries.push_back({word, "t"});
        }
        MemoryFile file;
        write_dictionary(file, entries, 8);
        DictionaryHeader header;
        std::memcpy(&header, file.bytes.data(), kHeaderSize);
        EXPECT_EQ(header.index_step.get(), c.step);
        // Offset 0 can mark an unused entry because the header lies there and no record can.
        uint16_t used = 0;
        for (const IndexEntry& entry : header.index)
            if (entry.offset.get() != 0) ++used;
        EXPECT_EQ(used, c.used) << c.records;
        // Every record here is 10 bytes, so entry b points at record (b - 1) * step.
        for (uint16_t b = 1; b <= c.used; ++b)
            EXPECT_EQ(header.index[b - 1].offset.get(), 4046u + 10u * (b - 1) * c.step);
        EXPECT_EQ(header.file_size.get(), 4046u + 10u * c.records);
    }
}

TEST(DictionaryWriting, ShortHeadwordGivesKeyPaddedWithInvertedSpaces) {
    MemoryFile file;
    write_dictionary(file, {{"I", "\xef"}}, 3);
    // The key always has four characters, so the three missing ones after "I" are inverted spaces.
    const uint8_t expected[] = {uint8_t(~'I'), 0xDF, 0xDF, 0xDF};
    EXPECT_EQ(std::memcmp(&file.bytes[kIndexOffset], expected, 4), 0);
}

TEST(DictionaryWriting, LowerCaseRecordUpperCaseKey) {
    MemoryFile file;
    write_dictionary(file, {{"\xa4\xae\xac", "house"}}, 5); // дом
    // The index key is built from the capital letters, 0x84 for 0xA4, while the record below keeps
    // the small ones. Both are inverted.
    const uint8_t key[] = {uint8_t(~0x84), uint8_t(~0x8E), uint8_t(~0x8C), 0xDF};
    EXPECT_EQ(std::memcmp(&file.bytes[kIndexOffset], key, 4), 0);
    const uint8_t record[] = {3, uint8_t(~0xA4), uint8_t(~0xAE), uint8_t(~0xAC)};
    EXPECT_EQ(std::memcmp(&file.bytes[kHeaderSize], record, 4), 0);
}

TEST(DictionaryWriting, FailedRecordWriteGivesZeroSize) {
    MemoryFile file;
    // The record needs 3 + 2 + 2 = 7 bytes and only 5 fit after the header. The result must be 0,
    // which no complete record can have as its size.
    file.write_limit = 4046 + 5;
    ASSERT_TRUE(file.open("x", OpenMode::create));
    ASSERT_TRUE(file.seek(kHeaderSize));
    const uint8_t t[] = {'a', 'b'};
    EXPECT_EQ(write_record(file, word_of("ab"), t, 2), 0);
}

// The largest record, every byte different from its neighbours, laid out by hand.
TEST(DictionaryWriting, LargestRecordByteForByteWithAndWithoutInversion) {
    Headword word;
    for (size_t i = 0; i < kWordCapacity; ++i)
        word.push_back(uint8_t(0x41 + i));
    uint8_t translation[kTranslationCapacity];
    for (size_t i = 0; i < kTranslationCapacity; ++i)
        translation[i] = uint8_t(i * 7 + 3);
    for (bool inverted : {true, false}) {
        MemoryFile file;
        ASSERT_TRUE(file.open("x", OpenMode::create));
        uint16_t size = inverted
                            ? write_record(file, word, translation, kTranslationCapacity)
                            : write_stored_record(file, word, translation, kTranslationCapacity);
        ASSERT_EQ(size, kMaxRecordSize);
        // The size is 1 + 40 + 2 + 512 = 555 bytes. The length fields are never inverted and the
        // headword is inverted by both functions. Only the translation differs:
        // write_stored_record writes it as given, for text that is already in its stored form.
        Bytes expected{uint8_t(kWordCapacity)};
        for (size_t i = 0; i < kWordCapacity; ++i)
            expected.push_back(uint8_t(~word[i]));
        // The length is stored low byte first: 512 becomes 0x00, 0x02.
        expected.push_back(uint8_t(kTranslationCapacity & 0xFF));
        expected.push_back(uint8_t(kTranslationCapacity >> 8));
        for (uint8_t byte : translation)
            expected.push_back(inverted ? uint8_t(~byte) : byte);
        EXPECT_EQ(file.bytes, expected) << (inverted ? "write_record" : "write_stored_record");
    }
}

TEST(DictionaryWriting, IndexTakesKeysOnlyForRecordsThatBeginABlock) {
    // A step too small for the count must not overrun the index: 1001 records with step 2 begin
    // 501 blocks, but only 500 entries exist, so the last key taken is that of record 998 and not
    // 1000.
    const struct {
        uint16_t step;
        uint32_t records;
        size_t taken;                // records whose key the index takes
        std::vector<uint32_t> first; // the first of them (from 0)
        uint32_t last;               // the last of them
    } cases[] = {
        {0, 3, 0, {}, 0},              // no records counted: no blocks
        {1, 600, 500, {0, 1, 2}, 499}, // the 500 entries are full after 500
        {3, 7, 3, {0, 3, 6}, 6},
        {2, 1001, 500, {0, 2, 4}, 998},
        {132, 65535, 497, {0, 132, 264}, 65472}, // the largest dictionary
    };
    for (const auto& c : cases) {
        DictionaryHeader header{};
        header.index_step.set(c.step);
        IndexBuilder index(header);
        std::vector<uint32_t> taken;
        for (uint32_t n = 0; n < c.records; ++n) {
            // A caller may ask first and build a key only when it is wanted. after_record still
            // has to follow every record, or the count of records within the block would be wrong.
            if (index.takes_key()) {
                taken.push_back(n);
                index.before_record(SortKey{});
            }
            index.after_record(10);
        }
        EXPECT_EQ(taken.size(), c.taken) << "step " << c.step;
        // Too few keys have already been reported above; going on would read past the end of
        // taken.
        if (taken.size() < c.first.size() || taken.empty()) continue;
        EXPECT_EQ(std::vector<uint32_t>(taken.begin(), taken.begin() + c.first.size()), c.first)
            << "step " << c.step;
        EXPECT_EQ(taken.back(), c.last) << "step " << c.step;
    }
}

// A closed file of 4046 + 9 + 12 = 4067 bytes. Each call builds a new one, so a test can damage
// its file without touching the others.
MemoryFile valid_file() {
    MemoryFile file;
    write_dictionary(file, {{"cat", "\xaa\xae\xe2"}, {"dog", "\xe1\xae\xa1\xa0\xaa\xa0"}}, 5);
    return file;
}

TEST(OpenDictionary, AcceptsAnyByteZeroAndLeavesSignatureLengthThere) {
    // The first byte is not part of the check, whatever it holds. In the header handed back it is
    // replaced by 0x08, so it does not tell what the file contained.
    for (unsigned first : {0x00u, 0x1Au, 0x08u, 0xFFu}) {
        MemoryFile file = valid_file();
        file.bytes[0] = uint8_t(first);
        DictionaryHeader header;
        ASSERT_EQ(open_dictionary(file, "x", header), OpenResult::opened) << first;
        EXPECT_EQ(header.eof_mark, 0x08);
        // The file is left at the first record, ready for read_record.
        EXPECT_EQ(file.position(), 4046u);
        EXPECT_EQ(header.record_count.get(), 2);
    }
}

TEST(OpenDictionary, RejectsBadStructure) {
    // Each case spoils one thing in a good file. The size in the header must equal the real
    // length, so a single byte more or less is refused, and so is a size whose top bit is set. The
    // signature is compared exactly, upper and lower case included.
    const struct {
        const char* what;
        void (*damage)(MemoryFile&);
    } cases[] = {
        {"one byte longer", [](MemoryFile& f) { f.bytes.push_back(0); }},
        {"one byte shorter", [](MemoryFile& f) { f.bytes.pop_back(); }},
        {"shorter than a header", [](MemoryFile& f) { f.bytes.resize(4045); }},
        {"empty file", [](MemoryFile& f) { f.bytes.clear(); }},
        {"signature in other case", [](MemoryFile& f) { f.bytes[kSignatureOffset] = 'z'; }},
        {"signature last byte",
         [](MemoryFile& f) { f.bytes[kSignatureOffset + kSignatureSize - 1] = '3'; }},
        {"negative file size", [](MemoryFile& f) { f.bytes[kFileSizeOffset + 3] = 0x80; }},
    };
    for (const auto& c : cases) {
        MemoryFile file = valid_file();
        c.damage(file);
        DictionaryHeader header;
        EXPECT_EQ(open_dictionary(file, "x", header), OpenResult::bad_structure) << c.what;
        // A refused file is closed again, so the caller has nothing to clean up.
        EXPECT_FALSE(file.is_open) << c.what;
    }
}

TEST(OpenDictionary, MissingOrReadOnlyFileCannotBeOpened) {
    MemoryFile missing;
    missing.exists = false;
    DictionaryHeader header;
    EXPECT_EQ(open_dictionary(missing, "x", header), OpenResult::cannot_open);
    MemoryFile read_only = valid_file();
    // Opening asks for writing too, so a file that can only be read is reported as one that cannot
    // be opened, not as damaged.
    read_only.writable = false;
    EXPECT_EQ(open_dictionary(read_only, "x", header), OpenResult::cannot_open);
}

TEST(OpenDictionary, TakesCountsAsTheyStand) {
    MemoryFile file = valid_file();
    // The count becomes 255 with two records present. Opening does not compare it with the
    // records, so code that reads on must rely on read_record failing at the end and must be ready
    // for a step of 0.
    file.bytes[kRecordCountOffset] = 0xFF; // far above the records present
    file.bytes[kIndexStepOffset] = 0;      // index_step 0
    DictionaryHeader header;
    EXPECT_EQ(open_dictionary(file, "x", header), OpenResult::opened);
}

TEST(ReadRecord, ReadsBothRecordsOfTheWorkedExample) {
    MemoryFile file = valid_file();
    DictionaryHeader header;
    ASSERT_EQ(open_dictionary(file, "x", header), OpenResult::opened);
    DictionaryRecord record;
    ASSERT_TRUE(read_record(file, record));
    EXPECT_TRUE(record.word == word_of("cat"));
    ASSERT_EQ(record.translation_length, 3);
    EXPECT_EQ(std::memcmp(record.translation, "\xaa\xae\xe2", 3), 0);
    ASSERT_TRUE(read_record(file, record));
    EXPECT_TRUE(record.word == word_of("dog"));
    EXPECT_EQ(record.translation_length, 6);
    // At the end of the file the read fails; no record marks the end.
    EXPECT_FALSE(read_record(file, record)) << "no third record";
}

TEST(ReadRecord, StoredRecordKeepsInvertedText) {
    MemoryFile file = valid_file();
    DictionaryHeader header;
    ASSERT_EQ(open_dictionary(file, "x", header), OpenResult::opened);
    DictionaryRecord record;
    ASSERT_TRUE(read_stored_record(file, record));
    // The bytes come as they lie in the file: 'c' is 0x63 and stands as 0x9C, and 0xAA stands as
    // 0x55.
    EXPECT_EQ(record.word[0], 0x9C);
    EXPECT_EQ(record.translation[0], 0x55);
}

// A record laid out by hand, lengths as given, content bytes of 'a'.
Bytes crafted_record(unsigned word_length, unsigned translation_length, size_t keep = SIZE_MAX) {
    Bytes r;
    r.push_back(uint8_t(word_length));
    r.insert(r.end(), word_length, uint8_t(~'a'));
    r.push_back(uint8_t(translation_length));
    r.push_back(uint8_t(translation_length >> 8));
    r.insert(r.end(), translation_length, uint8_t(~'a'));
    // keep counts bytes from the start of the record. With a headword of 5, keep = 3 ends after
    // two letters and keep = 7 between the two length bytes. With a translation of 10, keep = 12
    // leaves four of its bytes.
    if (keep < r.size()) r.resize(keep);
    return r;
}

TEST(ReadRecord, RejectsDamagedRecordsWithoutOverrun) {
    // Headwords of 1 to 40 and translations of 0 to 512 characters are good. The lengths must be
    // checked before the text is read, as 255 or 65535 bytes would not fit the record's buffers.
    const struct {
        const char* what;
        Bytes bytes;
        bool good;
    } cases[] = {
        {"word length 0", crafted_record(0, 1), false},
        {"word length 41", crafted_record(41, 1), false},
        {"word length 255", crafted_record(255, 1), false},
        {"translation 513", crafted_record(3, 513), false},
        {"translation 65535", crafted_record(3, 65535), false},
        {"cut in the headword", crafted_record(5, 1, 3), false},
        {"cut in the length", crafted_record(5, 1, 7), false},
        {"cut in the translation", crafted_record(5, 10, 12), false},
        {"nothing at all", Bytes{}, false},
        {"word 40, translation 512", crafted_record(40, 512), true},
        {"translation 0", crafted_record(1, 0), true},
    };
    for (const auto& c : cases) {
        MemoryFile file;
        file.bytes = c.bytes;
        file.open("x", OpenMode::read_only);
        DictionaryRecord record;
        EXPECT_EQ(read_record(file, record), c.good) << c.what;
    }
}

TEST(IndexStep, RoundsUpWithoutSixteenBitOverflow) {
    // Rounding up adds 499 before dividing by 500. For 65535 that is 66034, which in 16 bits would
    // wrap to 498 and give a step of 0 instead of 132.
    const struct {
        uint32_t count;
        uint16_t step;
    } cases[] = {{0, 0}, {1, 1}, {499, 1}, {500, 1}, {501, 2}, {1000, 2}, {1001, 3}, {65535, 132}};
    for (const auto& c : cases)
        EXPECT_EQ(index_step_for(c.count), c.step) << c.count;
}

TEST(BlockOf, LastRecordOfTheLargestDictionary) {
    // Records and blocks count from 1 here: (65535 - 1) / 132 + 1 = 497, and that block begins at
    // 496 * 132 + 1 = 65473, the record just after the end of block 496.
    EXPECT_EQ(block_of(65535, 132), 497);
    EXPECT_EQ(first_record_of_block(497, 132), 65473u);
    EXPECT_EQ(block_of(65473, 132), 497);
    EXPECT_EQ(block_of(65472, 132), 496);
    EXPECT_EQ(block_of(1, 1), 1);
    EXPECT_EQ(block_of(500, 1), 500);
    EXPECT_EQ(block_of(3, 2), 2);
    EXPECT_EQ(first_record_of_block(2, 2), 3u);
    EXPECT_EQ(block_of(5, 0), 0) << "no division by a zero step";
}

TEST(SortKey, FoldsAndPadsToForty) {
    // The key always fills its 40 bytes, so comparing two keys needs no lengths.
    SortKey key = make_sort_key(word_of("cat"));
    EXPECT_EQ(key.bytes[0], 'C');
    EXPECT_EQ(key.bytes[2], 'T');
    for (size_t i = 3; i < 40; ++i)
        EXPECT_EQ(key.bytes[i], ' ');
}

TEST(SortKey, OrderCases) {
    const struct {
        const char* a;
        const char* b;
        int order;
    } cases[] = {
        {"Cat", "cat", 0},      {"CAT", "cat", 0},
        {"cat", "cats", -1},    // a prefix comes first: the padding space is below letters
        {"cat\x01", "cat", -1}, // a control character sorts below the padding space
        {"\xb0", "\xe0", 0},    // the light shade sorts as р and Р
        {"\xf0", "\x9f", 1},    // Ё sorts as if it were 0xA0: above Я
        {"\xf0", "\xf1", -1},   // and below ё, which stays itself
        {"zebra", "\xa0", -1},  // Latin below Cyrillic
    };
    for (const auto& c : cases) {
        // Only the sign of the result has a meaning, so it is reduced to -1, 0 or 1 before it is
        // compared with the table.
        int got = compare_sort_keys(make_sort_key(word_of(c.a)), make_sort_key(word_of(c.b)));
        EXPECT_EQ((got > 0) - (got < 0), c.order) << c.a << " vs " << c.b;
    }
}

} // namespace
} // namespace dictionary
