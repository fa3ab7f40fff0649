/*
 * Patches a copy of the input bytes so that chosen header fields become right, leaving everything
 * else as it was.
 */
#include "fuzz/dictionary_fixups.h"

#include "dictionary/format.h"

#include <cstring>

namespace fuzz {

std::string repaired_dictionary(std::string_view bytes, uint8_t repairs) {
    std::string file(bytes);
    constexpr size_t kSignatureEnd = 1 + dictionary::kSignatureSize;
    constexpr size_t kFileSizeAt = offsetof(dictionary::DictionaryHeader, file_size);
    // The signature starts at byte 1, after one leading byte. A file too short to hold the whole
    // field is left alone, as is one too short for the length below.
    if ((repairs & kFixSignature) && file.size() >= kSignatureEnd)
        std::memcpy(file.data() + 1, dictionary::kSignature, dictionary::kSignatureSize);
    if ((repairs & kFixFileSize) && file.size() >= kFileSizeAt + 4) {
        dictionary::Le32 length;
        length.set(uint32_t(file.size()));
        std::memcpy(file.data() + kFileSizeAt, length.bytes, 4);
    }
    return file;
}

} // namespace fuzz
