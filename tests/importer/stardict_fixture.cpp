/*
 * Builds the files of a StarDict dictionary in memory from words and synonyms that a test adds,
 * then writes them out. The words keep the order in which they were added: idx() and dict() walk
 * the same list, which is what makes each offset in the index point at its data, and a synonym's
 * target counts from zero in that order.
 */
#include "stardict_fixture.h"

#include "test_support.h"

namespace importer::test {

std::string big_endian(std::uint64_t value, int bytes) {
    std::string out;
    // The highest byte goes first: 258 in two bytes becomes 1, 2. Bits above the given width are
    // dropped.
    for (int i = bytes - 1; i >= 0; --i)
        out.push_back(char((value >> (8 * i)) & 0xFF));
    return out;
}

std::string text_field(char type, const std::string& text) {
    return std::string(1, type) + text + std::string(1, '\0');
}

std::string binary_field(char type, const std::string& bytes) {
    return std::string(1, type) + big_endian(bytes.size(), 4) + bytes;
}

void StarDictFixture::add_word(const std::string& word, const std::string& data) {
    words_.emplace_back(word, data);
}

void StarDictFixture::add_synonym(const std::string& word, std::uint32_t target) {
    synonyms_.emplace_back(word, target);
}

void StarDictFixture::set(const std::string& key, const std::string& value) {
    for (auto& field : fields_) {
        if (field.first == key) {
            field.second = value;
            return;
        }
    }
    fields_.emplace_back(key, value);
}

void StarDictFixture::use_64_bit_offsets() {
    // The field tells the reader and offset_bits_ tells idx(), so the two must change together.
    offset_bits_ = 64;
    set("idxoffsetbits", "64");
}

bool StarDictFixture::has_field(const std::string& key) const {
    for (const auto& field : fields_) {
        if (field.first == key) return true;
    }
    return false;
}

std::string StarDictFixture::ifo() const {
    std::string text = "StarDict's dict ifo file\n";
    for (const auto& [key, value] : fields_) {
        // A field set to an empty value is left out here, yet has_field() still finds it, so the
        // computed default below is held back as well.
        if (!value.empty()) text += key + "=" + value + "\n";
    }
    if (!has_field("wordcount")) text += "wordcount=" + std::to_string(words_.size()) + "\n";
    if (!has_field("idxfilesize")) text += "idxfilesize=" + std::to_string(idx().size()) + "\n";
    if (!has_field("synwordcount") && !synonyms_.empty()) {
        text += "synwordcount=" + std::to_string(synonyms_.size()) + "\n";
    }
    return text;
}

std::string StarDictFixture::idx() const {
    std::string bytes;
    std::uint64_t offset = 0;
    for (const auto& [word, data] : words_) {
        // Data of 3 and then 2 bytes gets the offsets 0 and 3.
        bytes += word + std::string(1, '\0') + big_endian(offset, offset_bits_ / 8) +
                 big_endian(data.size(), 4);
        offset += data.size();
    }
    return bytes;
}

std::string StarDictFixture::dict() const {
    std::string bytes;
    for (const auto& word : words_)
        bytes += word.second;
    return bytes;
}

std::string StarDictFixture::syn() const {
    std::string bytes;
    for (const auto& [word, target] : synonyms_) {
        bytes += word + std::string(1, '\0') + big_endian(target, 4);
    }
    return bytes;
}

void StarDictFixture::write() const {
    write_file(base_ + ".ifo", ifo());
    write_file(base_ + ".idx", idx());
    write_file(base_ + ".dict", dict());
    if (!synonyms_.empty()) write_file(base_ + ".syn", syn());
}

} // namespace importer::test
