#include "apps/lookup/dictionary_entries.h"

#include "dictionary/dictionary_file.h"
#include "dictionary/host_file.h"
#include "dictionary/text.h"

#include <algorithm>
#include <cstring>
#include <string_view>

namespace lookup {

namespace {

using dictionary::DictionaryHeader;

constexpr char kPartGap[] = "  ";

bool all_digits(std::string_view text) {
    return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

const DictionaryHeader& header_of(const std::vector<char>& bytes) {
    return *reinterpret_cast<const DictionaryHeader*>(bytes.data());
}

// The headword of a later part of `headword`'s entry: the headword, two spaces and the part of
// the count ("run  2/18", the part padded to the count's width), or, as older imports wrote it,
// the number in parentheses ("run  (02)").
bool is_part_of(const std::string& part, const std::string& headword) {
    const std::string opening = headword + kPartGap;
    if (!part.starts_with(opening)) return false;
    std::string_view label(part);
    label.remove_prefix(std::min(label.find_first_not_of(' ', opening.size()), label.size()));
    if (label.size() > 2 && label.front() == '(' && label.back() == ')')
        return all_digits(label.substr(1, label.size() - 2));
    const size_t slash = label.find('/');
    return slash != std::string_view::npos && all_digits(label.substr(0, slash)) &&
           all_digits(label.substr(slash + 1));
}

// A token of a part's place in its entry: a homonym's Roman number, or a name or number that
// ends in a full stop ("v.", "2.").
bool is_place_token(std::string_view token) {
    return !token.empty() && (token.find_first_not_of("IVX") == std::string_view::npos ||
                              (token.size() > 1 && token.back() == '.'));
}

// A later part opens with its place in the entry ("[III v.] 1) ..."), which the joined text shows
// already: the part without it.
std::string without_place(const std::string& translation) {
    if (!translation.starts_with('[')) return translation;
    const size_t close = translation.find("] ");
    if (close == std::string::npos) return translation;
    std::string_view inside = std::string_view(translation).substr(1, close - 1);
    const size_t space = inside.find(' ');
    const bool place =
        space == std::string_view::npos
            ? is_place_token(inside)
            : is_place_token(inside.substr(0, space)) && is_place_token(inside.substr(space + 1));
    return place ? translation.substr(close + 2) : translation;
}

// The block whose records the search reads first: the last one whose first key begins before
// the word's key does, so that no record of the word lies before it.
uint16_t first_block_for(const DictionaryHeader& header, const dictionary::SortKey& key) {
    const uint16_t step = header.index_step.get();
    const uint16_t records = header.record_count.get();
    const uint32_t blocks = (uint32_t(records) + step - 1) / step;
    uint16_t found = 1;
    for (uint16_t b = 1; b <= blocks && b <= dictionary::kIndexEntries; ++b) {
        uint8_t first[dictionary::kIndexKeySize];
        std::memcpy(first, header.index[b - 1].key, sizeof first);
        dictionary::invert_bytes(first, sizeof first);
        if (std::memcmp(first, key.bytes, sizeof first) >= 0) break;
        found = b;
    }
    return found;
}

std::string text_of(const uint8_t* bytes, size_t length) {
    return std::string(reinterpret_cast<const char*>(bytes), length);
}

} // namespace

bool DictionaryEntries::open(const std::string& file, std::string& error) {
    dictionary::HostFile in;
    header_.assign(sizeof(DictionaryHeader), 0);
    uint32_t length = 0;
    if (!in.open(file.c_str(), dictionary::OpenMode::read_only)) {
        error = "cannot open " + file;
        return false;
    }
    const DictionaryHeader& header = header_of(header_);
    if (!dictionary::read_exact(in, header_.data(), sizeof(DictionaryHeader)) ||
        std::memcmp(header.signature, dictionary::kSignature, dictionary::kSignatureSize) != 0 ||
        !in.length(length) || header.file_size.get() != length) {
        error = file + " is no dictionary of ZANT 3.2, or is damaged";
        return false;
    }
    file_ = file;
    return true;
}

bool DictionaryEntries::find(const std::string& word, std::vector<Entry>& entries,
                             std::string& error) {
    entries.clear();
    const DictionaryHeader& header = header_of(header_);
    const uint16_t records = header.record_count.get();
    const uint16_t step = header.index_step.get();
    if (records == 0 || step == 0) return true;
    dictionary::Headword headword;
    headword.assign(reinterpret_cast<const uint8_t*>(word.data()), word.size());
    const dictionary::SortKey key = dictionary::make_sort_key(headword);
    const uint16_t block = first_block_for(header, key);

    dictionary::HostFile in;
    if (!in.open(file_.c_str(), dictionary::OpenMode::read_only) ||
        !in.seek(header.index[block - 1].offset.get())) {
        error = "cannot read " + file_;
        return false;
    }
    dictionary::DictionaryRecord record;
    for (uint32_t n = dictionary::first_record_of_block(block, step); n <= records; ++n) {
        if (!dictionary::read_record(in, record)) {
            error = "cannot read record " + std::to_string(n) + " of " + file_;
            return false;
        }
        const int order =
            dictionary::compare_sort_keys(dictionary::make_sort_key(record.word), key);
        const std::string found = text_of(record.word.data(), record.word.length());
        const std::string translation = text_of(record.translation, record.translation_length);
        if (order == 0) {
            entries.push_back({found, translation});
        } else if (order > 0 && !entries.empty() && is_part_of(found, entries.back().headword)) {
            entries.back().translation += " " + without_place(translation);
        } else if (order > 0) {
            break;
        }
    }
    return true;
}

} // namespace lookup
