// A dictionary file of arbitrary bytes and words looked up in it as `zant --lookup` does. Whatever
// the bytes, a look-up ends with entries or an error and nothing is read past a buffer; the file
// opens exactly when it passes the header check; every entry found has the word's sort key; in a
// dictionary that a writer of this system finished, in order, the look-up through the index finds
// exactly what a plain scan of the records finds, each entry with its parts joined; and every
// entry prints as lines of UTF-8.
#include "apps/lookup/dictionary_entries.h"
#include "apps/lookup/entry_text.h"
#include "fuzz/checks.h"
#include "fuzz/dictionary_fixups.h"
#include "fuzz/fuzz_input.h"
#include "fuzz/scratch.h"
#include "fuzz/targets.h"

#include <cstring>
#include <optional>

namespace fuzz {

namespace {

constexpr size_t kMostWords = 8;

bool same_key(const std::string& a, const std::string& b) {
    const dictionary::SortKey ka = sort_key_of(a), kb = sort_key_of(b);
    return std::memcmp(ka.bytes, kb.bytes, sizeof ka.bytes) == 0;
}

// The headword, two spaces and a number in parentheses, as VocImport names an entry's parts.
bool is_part(const std::string& word, const std::string& headword) {
    const std::string opening = headword + "  (";
    if (word.size() < opening.size() + 2 || word.compare(0, opening.size(), opening) != 0 ||
        word.back() != ')')
        return false;
    return word.find_first_not_of("0123456789", opening.size()) == word.size() - 1;
}

std::vector<lookup::Entry> scanned(const std::vector<PlainRecord>& records,
                                   const std::string& word) {
    std::vector<lookup::Entry> entries;
    bool in_entry = false;
    for (const PlainRecord& record : records) {
        if (same_key(record.word, word)) {
            entries.push_back({record.word, record.translation});
            in_entry = true;
        } else if (in_entry && is_part(record.word, entries.back().headword)) {
            entries.back().translation += " " + record.translation;
        } else {
            in_entry = false;
        }
    }
    return entries;
}

// The records of a dictionary finished by a writer of this system and in order; nothing for any
// other file.
std::optional<std::vector<PlainRecord>> sound_records(const std::string& path) {
    try {
        CompleteDictionary complete = read_complete_dictionary(path);
        check_sort_order(complete.records);
        return complete.records;
    } catch (const Violation&) {
        return std::nullopt;
    }
}

std::vector<std::string> words_of(std::string_view text) {
    std::vector<std::string> words;
    while (words.size() < kMostWords && !text.empty()) {
        const size_t end = text.find('\n');
        words.emplace_back(text.substr(0, end));
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    }
    return words;
}

} // namespace

void zant_lookup(const uint8_t* data, size_t size) {
    const FuzzInput input = split_input(data, size, 2);
    const std::string path = fresh_scratch_directory() + "/L.DIC";
    write_file(path, repaired_dictionary(input.parts[0], input.options));
    lookup::DictionaryEntries dictionary;
    std::string error;
    const bool opened = dictionary.open(path, error);
    check(opened == passes_header_check(path), "the file opens when it passes the header check");
    if (!opened) return;
    const std::optional<std::vector<PlainRecord>> sound = sound_records(path);
    for (const std::string& word : words_of(input.parts[1])) {
        std::vector<lookup::Entry> entries;
        const bool read = dictionary.find(word, entries, error);
        if (sound) {
            check(read, "a sound dictionary is read");
            check(entries == scanned(*sound, word), "the index finds what a plain scan finds");
        }
        for (const lookup::Entry& entry : entries) {
            check(same_key(entry.headword, word), "an entry found has the word's key");
            const std::string text = lookup::entry_text(entry);
            check(!text.empty() && text.back() == '\n', "an entry prints as lines");
        }
    }
}

} // namespace fuzz

ZANT_FUZZ_TARGET(fuzz::zant_lookup)
