#include "apps/lookup/lookup_main.h"

#include "apps/lookup/dictionary_entries.h"
#include "apps/lookup/entry_text.h"
#include "dictionary/base_forms.h"
#include "dictionary/cp866.h"

namespace lookup {

namespace {

// The word in CP866; nothing when it holds a character that CP866 lacks (no headword can).
bool cp866_word(const std::string& utf8, std::string& word) {
    word.clear();
    return dictionary::cp866::from_utf8(reinterpret_cast<const uint8_t*>(utf8.data()), utf8.size(),
                                        [&](uint8_t byte) { word += char(byte); });
}

// The word's entries; when it is no headword, those of its first English base form that is one,
// as the window finds it.
bool entries_of(DictionaryEntries& dictionary, const std::string& word, std::vector<Entry>& entries,
                std::string& error) {
    if (!dictionary.find(word, entries, error)) return false;
    const auto* bytes = reinterpret_cast<const uint8_t*>(word.data());
    std::string form(word.size(), '\0'); // a base form is never longer than the word
    for (size_t index = 0; entries.empty(); ++index) {
        const size_t length = ::dictionary::base_form(
            bytes, word.size(), index, reinterpret_cast<uint8_t*>(form.data()), form.size());
        if (length == 0) break;
        if (!dictionary.find(form.substr(0, length), entries, error)) return false;
    }
    return true;
}

} // namespace

int look_up_words(const std::string& file, const std::vector<std::string>& words, std::FILE* out,
                  std::FILE* err) {
    DictionaryEntries dictionary;
    std::string error;
    if (!dictionary.open(file, error)) {
        std::fprintf(err, "zant: %s\n", error.c_str());
        return 1;
    }
    int code = 0;
    bool first = true;
    for (const std::string& utf8 : words) {
        std::string word;
        std::vector<Entry> entries;
        if (cp866_word(utf8, word) && !entries_of(dictionary, word, entries, error)) {
            std::fprintf(err, "zant: %s\n", error.c_str());
            return 1;
        }
        if (entries.empty()) {
            std::fprintf(err, "zant: %s: not in %s\n", utf8.c_str(), file.c_str());
            code = 1;
        }
        for (const Entry& entry : entries) {
            std::fputs(first ? "" : "\n", out);
            std::fputs(entry_text(entry).c_str(), out);
            first = false;
        }
    }
    return std::fflush(out) == 0 ? code : 1;
}

} // namespace lookup
