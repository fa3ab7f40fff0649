// The base forms of inflected English words: the order of the candidates, and what the first
// headword among them is in the installed Mueller and FreeDict dictionaries.
#include "dictionary/base_forms.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <unordered_set>
#include <vector>

namespace dictionary {
namespace {

// Asks base_form for candidate 0, 1, 2 and so on and gathers what it gives until it returns 0. The
// loop has no other end, so base_form must return 0 for an index past the last candidate. A
// candidate too long for the buffer also gives 0 and would cut the list short, so the words used
// here must have base forms of at most 64 bytes.
std::vector<std::string> candidates(const std::string& word) {
    std::vector<std::string> all;
    const auto* bytes = reinterpret_cast<const uint8_t*>(word.data());
    uint8_t out[64];
    for (size_t i = 0;; ++i) {
        size_t n = base_form(bytes, word.size(), i, out, sizeof out);
        if (n == 0) break;
        all.emplace_back(reinterpret_cast<const char*>(out), n);
    }
    return all;
}

using Forms = std::vector<std::string>;

// Whole lists are compared, so a missing, extra or misplaced candidate fails. The order matters
// because landing() takes the first headword it meets. For "knives" the list runs: without "s"
// (knive), without "es" (kniv), then "ves" turned into "f" (knif) and into "fe" (knife).
TEST(BaseForms, CandidatesComeInTheDocumentedOrder) {
    const struct {
        const char* word;
        Forms forms;
    } cases[] = {
        {"John's", {"John"}},
        {"knives", {"knive", "kniv", "knif", "knife"}},
        {"cities", {"citie", "citi", "city"}},
        {"houses", {"house", "hous"}},
        {"stopped", {"stoppe", "stopp", "stop"}},
        {"studied", {"studie", "study", "studi"}},
        {"lying", {"lie", "lye", "ly"}},
        {"stopping", {"stoppe", "stopp", "stop"}},
        {"happier", {"happie", "happi", "happy"}},
        {"bigger", {"bigge", "big", "bigg"}},
        {"biggest", {"bigge", "big", "bigg"}},
        {"taller", {"talle", "tal", "tall"}},
        {"happiest", {"happie", "happi", "happy"}},
        // Nothing shorter than two letters; no ending, no candidate.
        {"is", {}},
        {"ed", {}},
        {"cat", {}},
        {"", {}},
        // A doubled vowel is no doubled consonant.
        {"freed", {"free", "fre"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(candidates(c.word), c.forms) << c.word;
}

// "STUDIES" loses "IES" and gets a capital "Y". "Knives" and "Making" get small letters back
// despite their capital first letter.
TEST(BaseForms, SuffixesMatchInEitherCaseAndPutBackLettersInTheWordsCase) {
    EXPECT_EQ(candidates("STUDIES"), (Forms{"STUDIE", "STUDI", "STUDY"}));
    EXPECT_EQ(candidates("Knives").back(), "Knife");
    EXPECT_EQ(candidates("Making").front(), "Make");
}

// A result of 0 does not prove that the list has ended: "citie" needs five bytes and is refused
// with room for four, while the later "city" fills the four exactly. No terminating zero is
// counted, so the length must come from the return value.
TEST(BaseForms, ACandidateThatDoesNotFitGivesNothing) {
    const uint8_t word[] = {'c', 'i', 't', 'i', 'e', 's'};
    uint8_t out[4] = {0, 0, 0, 0};
    EXPECT_EQ(base_form(word, sizeof word, 0, out, 4), 0u); // "citie"
    EXPECT_EQ(base_form(word, sizeof word, 2, out, 4), 4u); // "city"
    EXPECT_EQ(std::string(reinterpret_cast<char*>(out), 4), "city");
}

// The headwords of a dictd index, in lower case; empty when the file is not installed.
std::unordered_set<std::string> headwords_of(const char* index) {
    std::unordered_set<std::string> words;
    // A file that cannot be opened makes the first getline fail, which leaves the set empty and
    // lets the test below skip itself.
    std::ifstream in(index);
    for (std::string line; std::getline(in, line);) {
        // The headword is the text before the first tab; a line without a tab is taken whole,
        // since find then gives npos.
        std::string word = line.substr(0, line.find('\t'));
        for (char& c : word)
            if (c >= 'A' && c <= 'Z') c = char(c + ('a' - 'A'));
        words.insert(word);
    }
    return words;
}

// What the pop-up lands on: the word when it is a headword, else its first base form that is.
std::string landing(const std::unordered_set<std::string>& headwords, const std::string& word) {
    // The word itself goes first, so "knives" stays "knives" in Mueller. In FreeDict it is no
    // headword, and the search passes knive, kniv and knif before it stops at "knife". The set is
    // in lower case, so the word must be too.
    if (headwords.contains(word)) return word;
    for (const std::string& form : candidates(word))
        if (headwords.contains(form)) return form;
    return "";
}

TEST(BaseForms, RealWordsLandOnTheirHeadwords) {
    const auto mueller = headwords_of("/usr/share/dictd/mueller7.index");
    const auto freedict = headwords_of("/usr/share/dictd/freedict-eng-rus.index");
    if (mueller.empty() || freedict.empty())
        GTEST_SKIP() << "mueller7-dict or dict-freedict-eng-rus is not installed";
    // An empty expectation means that neither the word nor a candidate is a headword there.
    // "leaves" lands on "leave" in FreeDict because dropping "s" is tried before the forms in "f".
    const struct {
        const char* word;
        const char* in_mueller;
        const char* in_freedict;
    } cases[] = {
        {"stopped", "stop", ""},       {"cities", "city", "city"},     {"studies", "study", ""},
        {"knives", "knives", "knife"}, {"bigger", "big", "big"},       {"biggest", "big", "big"},
        {"watched", "watch", "watch"}, {"watches", "watch", "watch"},  {"houses", "house", "house"},
        {"hoped", "hope", "hope"},     {"studied", "studied", ""},     {"happier", "happy", ""},
        {"larger", "large", "large"},  {"nicest", "nice", "nice"},     {"fastest", "fast", "fast"},
        {"goes", "go", "go"},          {"boxes", "box", "box"},        {"making", "making", "make"},
        {"running", "running", "run"}, {"better", "better", "better"}, {"stopping", "stopping", ""},
        {"leaves", "leaves", "leave"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(landing(mueller, c.word), c.in_mueller) << c.word << " in Mueller";
        EXPECT_EQ(landing(freedict, c.word), c.in_freedict) << c.word << " in FreeDict";
    }
}

} // namespace
} // namespace dictionary
