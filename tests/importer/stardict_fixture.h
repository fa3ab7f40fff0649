// StarDict dictionaries written by the tests themselves, byte for byte as the format's
// documentation describes them.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace importer::test {

std::string big_endian(std::uint64_t value, int bytes);

// A field of a word's data without sametypesequence: the type, then a text and its NUL, or for
// an upper-case type the size and the bytes.
std::string text_field(char type, const std::string& text);
std::string binary_field(char type, const std::string& bytes);

class StarDictFixture {
  public:
    explicit StarDictFixture(std::string base) : base_(std::move(base)) {}

    void add_word(const std::string& word, const std::string& data);
    void add_synonym(const std::string& word, std::uint32_t target);

    // An ifo field; a field given an empty value is left out. wordcount, synwordcount and
    // idxfilesize are filled in from the words unless they are set here.
    void set(const std::string& key, const std::string& value);
    void use_64_bit_offsets();

    std::string ifo() const;
    std::string idx() const;
    std::string dict() const;
    std::string syn() const;

    // Writes NAME.ifo, NAME.idx, NAME.dict and, with synonyms, NAME.syn.
    void write() const;

    const std::string& base() const { return base_; }

  private:
    bool has_field(const std::string& key) const;

    std::string base_;
    std::vector<std::pair<std::string, std::string>> words_; // word, data
    std::vector<std::pair<std::string, std::uint32_t>> synonyms_;
    std::vector<std::pair<std::string, std::string>> fields_{{"version", "3.0.0"},
                                                             {"bookname", "test"}};
    int offset_bits_ = 32;
};

} // namespace importer::test
