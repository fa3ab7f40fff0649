/*
 * Walks the first record of a sound dictionary to find the second, then spoils that one or the
 * header's count in separate copies. A copy whose length changes gets its size field rewritten, so
 * that the damage itself is what a reader meets.
 */
#include "tests/support/damaged_dictionary.h"

#include "dictionary/format.h"

#include <stdexcept>

namespace support {

namespace df = dictionary;

// Low byte first: 513 (0x0201) is stored as 01 02; at() throws past the end.
void set_le16(std::string& bytes, size_t offset, uint16_t value) {
    bytes.at(offset) = char(value);
    bytes.at(offset + 1) = char(value >> 8);
}

void set_le32(std::string& bytes, size_t offset, uint32_t value) {
    set_le16(bytes, offset, uint16_t(value));
    set_le16(bytes, offset + 2, uint16_t(value >> 16));
}

std::string with_file_size(std::string bytes) {
    set_le32(bytes, df::kFileSizeOffset, uint32_t(bytes.size()));
    return bytes;
}

std::vector<DamagedDictionary> damaged_copies(const std::string& good) {
    if (good.size() <= df::kHeaderSize) throw std::invalid_argument("no records to damage");
    const size_t word_length = uint8_t(good[df::kHeaderSize]);
    const size_t at = df::kHeaderSize + 1 + word_length;
    const size_t translation_length = uint8_t(good.at(at)) | uint8_t(good.at(at + 1)) << 8;
    // A 3-byte word and a 5-byte translation put this 1 + 3 + 2 + 5 = 11 bytes past the header.
    const size_t second = at + 2 + translation_length;

    std::string count_too_large = good;
    set_le16(count_too_large, df::kRecordCountOffset, 3);
    std::string word_length_zero = good;
    word_length_zero.at(second) = 0;
    // The padding outlasts a 41-byte word, so the length is wrong by its value and not because the
    // file ends too soon.
    std::string word_length_41 = good + std::string(60, '\xbe');
    word_length_41.at(second) = df::kWordCapacity + 1;
    std::string translation_513 = good + std::string(600, 'x');
    const size_t second_translation = second + 1 + uint8_t(good.at(second));
    set_le16(translation_513, second_translation, df::kTranslationCapacity + 1);
    return {
        {"record_count above the records present", count_too_large, 3},
        {"word_length 0", word_length_zero, 2},
        {"word_length 41", with_file_size(word_length_41), 2},
        {"translation_length 513", with_file_size(translation_513), 2},
        {"cut inside a record", with_file_size(good.substr(0, good.size() - 1)), 2},
    };
}

} // namespace support
