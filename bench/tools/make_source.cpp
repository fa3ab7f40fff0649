// Writes the benchmark's entries three ways: a VocMake source text (CP866, CR LF), the same
// entries for dictfmt (UTF-8, ":headword:translation" lines), and the headword lines alone.
//
//   make_source COUNT PREFIX ORDER [MUELLER.TXT]   -> PREFIX.txt, PREFIX.colon, PREFIX.words
//
// Entries are made up but real-sized: headwords of 1 to 40 Latin letters, mostly 5 to 12;
// translations of Cyrillic words, mostly 40 to 200 bytes, some of the full 512. ORDER is
// "shuffled" (the order they are made in, at random) or "sorted" (in dictionary order, as the
// source of a real dictionary usually stands); both give the same entries. ORDER "mueller" takes
// the entries of MUELLER.TXT (Debian's Mueller dictionary as VocImport writes it, in the order of
// the dictd index: bytes, not VocMake's folded order), at most COUNT of them; when COUNT is
// larger, made-up entries fill it up, each merged in where that order puts it.
#include "dictionary/console.h"
#include "dictionary/dictionary_file.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace {

class Random {
  public:
    uint32_t next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return state_;
    }
    uint32_t below(uint32_t n) { return next() % n; }

  private:
    uint32_t state_ = 2463534242u;
};

size_t headword_length(Random& random) {
    uint32_t roll = random.below(100);
    if (roll < 3) return 1 + random.below(4);
    if (roll < 85) return 5 + random.below(8);
    if (roll < 98) return 13 + random.below(12);
    return 25 + random.below(16);
}

size_t translation_length(Random& random) {
    uint32_t roll = random.below(100);
    if (roll < 20) return 8 + random.below(32);
    if (roll < 85) return 40 + random.below(160);
    if (roll < 97) return 200 + random.below(312);
    return 512;
}

std::string headword(Random& random) {
    std::string word;
    size_t length = headword_length(random);
    while (word.size() < length) {
        bool space = word.size() > 2 && word.size() + 2 < length && random.below(9) == 0;
        word += space ? ' ' : char('a' + random.below(26));
    }
    return word;
}

// CP866 Cyrillic letters, in words with a comma now and then.
std::string translation(Random& random) {
    std::string text;
    size_t length = translation_length(random);
    while (text.size() < length) {
        if (!text.empty()) text += random.below(6) == 0 ? ", " : " ";
        size_t letters = 2 + random.below(9);
        for (size_t i = 0; i < letters; ++i) {
            uint32_t letter = random.below(32);
            text += char(letter < 16 ? 0xA0 + letter : 0xE0 + letter - 16);
        }
    }
    text.resize(length);
    while (!text.empty() && (text.back() == ' ' || text.back() == ','))
        text.back() = '\xae';
    return text;
}

bool key_less(const std::string& a, const std::string& b) {
    dictionary::Headword word_a;
    dictionary::Headword word_b;
    word_a.assign(reinterpret_cast<const uint8_t*>(a.data()), a.size());
    word_b.assign(reinterpret_cast<const uint8_t*>(b.data()), b.size());
    return dictionary::compare_sort_keys(dictionary::make_sort_key(word_a),
                                         dictionary::make_sort_key(word_b)) < 0;
}

std::string as_utf8(const std::string& cp866) {
    return dictionary::console::to_utf8(reinterpret_cast<const uint8_t*>(cp866.data()),
                                        cp866.size());
}

using Entries = std::vector<std::pair<std::string, std::string>>;

Entries made_up(unsigned long count) {
    Random random;
    Entries entries;
    for (unsigned long i = 0; i < count; ++i) {
        std::string word = headword(random);
        entries.emplace_back(word, translation(random));
    }
    return entries;
}

// A VocMake source text as VocImport writes it: a headword line and a translation line.
Entries read_text(const char* name, unsigned long count) {
    std::ifstream text(name, std::ios::binary);
    Entries entries;
    std::string word, translation;
    while (entries.size() < count && std::getline(text, word) && std::getline(text, translation)) {
        for (std::string* line : {&word, &translation})
            if (!line->empty() && line->back() == '\r') line->pop_back();
        entries.emplace_back(word, translation);
    }
    return entries;
}

Entries in_mueller_order(unsigned long count, const char* mueller) {
    Entries entries = read_text(mueller, count);
    if (entries.size() < count) {
        Entries more = made_up(count - entries.size());
        std::stable_sort(more.begin(), more.end());
        Entries merged;
        std::merge(entries.begin(), entries.end(), more.begin(), more.end(),
                   std::back_inserter(merged),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
        entries.swap(merged);
    }
    return entries;
}

} // namespace

int main(int argc, char** argv) {
    const char* order = argc >= 4 ? argv[3] : "";
    bool sorted = std::strcmp(order, "sorted") == 0;
    bool mueller = std::strcmp(order, "mueller") == 0;
    if (argc != (mueller ? 5 : 4) || (!sorted && !mueller && std::strcmp(order, "shuffled") != 0)) {
        std::fprintf(stderr,
                     "usage: make_source COUNT PREFIX sorted|shuffled|mueller [MUELLER.TXT]\n");
        return 2;
    }
    unsigned long count = std::strtoul(argv[1], nullptr, 10);
    std::string prefix = argv[2];
    Entries entries = mueller ? in_mueller_order(count, argv[4]) : made_up(count);
    if (sorted) {
        std::stable_sort(entries.begin(), entries.end(),
                         [](const auto& a, const auto& b) { return key_less(a.first, b.first); });
    }
    std::ofstream source(prefix + ".txt", std::ios::binary);
    std::ofstream colon(prefix + ".colon", std::ios::binary);
    std::ofstream words(prefix + ".words", std::ios::binary);
    for (const auto& [word, text] : entries) {
        source << word << "\r\n" << text << "\r\n";
        colon << ':' << as_utf8(word) << ':' << as_utf8(text) << '\n';
        words << word << '\n';
    }
    return source && colon && words ? 0 : 1;
}
