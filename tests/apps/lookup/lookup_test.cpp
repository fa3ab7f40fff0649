// The look-up from the command line: the entries of each word found through the index of a
// dictionary of several blocks, whole (the parts that VocImport made joined), a numbered sense a
// line, in UTF-8; a word not found named, and the exit code 1.
#include "apps/lookup/entry_text.h"
#include "apps/lookup/lookup_main.h"
#include "dictionary/dictionary_file.h"
#include "tests/dictionary/tool_files.h"
#include "tests/support/cp866.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace lookup {
namespace {

using dictionary::testing::DictionarySpec;

struct Output {
    int code;
    std::string out, err;
};

std::string text_of(std::FILE* f) {
    std::string text;
    std::rewind(f);
    for (int c; (c = std::fgetc(f)) != EOF;)
        text.push_back(char(c));
    std::fclose(f);
    return text;
}

Output look_up(const std::string& file, const std::vector<std::string>& words) {
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    const int code = look_up_words(file, words, out, err);
    return {code, text_of(out), text_of(err)};
}

dictionary::Headword headword_of(const std::string& cp866) {
    dictionary::Headword word;
    word.assign(reinterpret_cast<const uint8_t*>(cp866.data()), cp866.size());
    return word;
}

// 3000 made-up words around the entries given (in CP866), all in dictionary order: with an index
// step of 6, the entries lie far into the file.
DictionarySpec spec_with(std::vector<std::pair<std::string, std::string>> entries) {
    for (int i = 0; i < 3000; ++i)
        entries.emplace_back("w" + std::to_string(10000 + i), "слово " + std::to_string(i));
    std::stable_sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) {
        return dictionary::compare_sort_keys(dictionary::make_sort_key(headword_of(a.first)),
                                             dictionary::make_sort_key(headword_of(b.first))) < 0;
    });
    DictionarySpec spec;
    spec.entries = entries;
    return spec;
}

class Lookup : public ::testing::Test {
  protected:
    void SetUp() override {
        using support::cp866;
        dictionary::testing::write_dictionary_file(
            file_, spec_with({
                       {"aardvark", cp866("трубкозуб")},
                       {"house", cp866("[haUs] 1. n. 1) дом; здание 2) семья 2. v. 1) поселить "
                                       "(см. тж. 1); в 1990. году")},
                       {"run", cp866("[rVn] 1. n. 1) бег 2) рейс")},
                       {"run  (2)", cp866("3) отрезок пути 4) показ")},
                       {"run  (3)", cp866("2. v. 1) бежать")},
                       {"run about", cp866("бегать")},
                       {"running", cp866("бег")},
                       {"High", cp866("Верховный")},
                       {"high", cp866("высокий")},
                       {cp866("дом"), "house"},
                       {"light", cp866("I [laIt] 1. n. свет I am II [laIt] a. лёгкий")},
                       {"zymurgy", cp866("зимургия")},
                       {"go", cp866("I [gou] 1. v. 1) идти")},
                       {"go   2/10", cp866("[I v.] 2) ехать")},
                       {"go  10/10", cp866("[II n.] 3) ход [gou] [I] [haUs] 4) энергия")},
                       {"city", cp866("город")},
                   }));
    }
    support::TempFolder temp_;
    std::string file_ = temp_.file("T.DIC");
};

TEST_F(Lookup, EachWordsEntriesWholeWithASenseALine) {
    const struct {
        std::vector<std::string> words;
        const char* out;
    } cases[] = {
        {{"house"},
         "house\n[haUs]\n1. n.\n1) дом; здание\n2) семья\n2. v.\n1) поселить (см. тж. 1); в 1990. "
         "году\n"},
        {{"run"},
         "run\n[rVn]\n1. n.\n1) бег\n2) рейс\n3) отрезок пути\n4) показ\n2. v.\n1) бежать\n"},
        {{"HIGH"}, "High\nВерховный\n\nhigh\nвысокий\n"},
        {{"дом", "aardvark"}, "дом\nhouse\n\naardvark\nтрубкозуб\n"},
        {{"zymurgy"}, "zymurgy\nзимургия\n"},
        {{"light"}, "light\nI [laIt]\n1. n. свет I am\nII [laIt] a. лёгкий\n"},
        // Parts labelled with their place and count, their openings of homonym and part of
        // speech dropped where the joined text shows them already.
        {{"go"}, "go\nI [gou]\n1. v.\n1) идти\n2) ехать\n3) ход [gou] [I] [haUs]\n4) энергия\n"},
        // Words as they stand in text: their first base form that is a headword; a headword
        // stays itself.
        {{"houses", "cities", "running"},
         "house\n[haUs]\n1. n.\n1) дом; здание\n2) семья\n2. v.\n1) поселить (см. тж. 1); в 1990. "
         "году\n\ncity\nгород\n\nrunning\nбег\n"},
    };
    for (const auto& c : cases) {
        const Output got = look_up(file_, c.words);
        EXPECT_EQ(got.code, 0) << c.words[0] << got.err;
        EXPECT_EQ(got.out, c.out);
        EXPECT_EQ(got.err, "");
    }
}

TEST_F(Lookup, AWordNotFoundIsNamedAndTheOthersStillPrinted) {
    const Output got = look_up(file_, {"hous", "zymurgy", "café", "runa", "ab"});
    EXPECT_EQ(got.code, 1);
    EXPECT_EQ(got.out, "zymurgy\nзимургия\n");
    for (const char* word : {"hous", "café", "runa", "ab"})
        EXPECT_NE(got.err.find(std::string("zant: ") + word + ": not in " + file_ + "\n"),
                  std::string::npos)
            << got.err;
}

TEST_F(Lookup, AFileThatIsNoDictionaryEndsTheLookUp) {
    temp_.write("NOT.DIC", std::string(5000, 'x'));
    Output got = look_up(temp_.file("NOT.DIC"), {"house"});
    EXPECT_EQ(got.code, 1);
    EXPECT_EQ(got.err, "zant: " + temp_.file("NOT.DIC") +
                           " is no dictionary of ZANT 3.2, or is "
                           "damaged\n");
    got = look_up(temp_.file("MISSING.DIC"), {"house"});
    EXPECT_EQ(got.code, 1);
    EXPECT_EQ(got.err, "zant: cannot open " + temp_.file("MISSING.DIC") + "\n");
}

TEST(LookupEmpty, AnEmptyDictionaryHoldsNoWord) {
    support::TempFolder temp;
    dictionary::testing::write_dictionary_file(temp.file("E.DIC"), {});
    const Output got = look_up(temp.file("E.DIC"), {"a"});
    EXPECT_EQ(got.code, 1);
    EXPECT_EQ(got.out, "");
}

} // namespace
} // namespace lookup
