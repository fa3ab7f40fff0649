// ZANT's find_word over dictionaries built by VocMake from seeded random sources: for every prefix
// of every headword, searched as typing searches it (one character more while found), the result
// is the first record whose folded headword has that folded prefix, by a plain scan; a key that
// no headword begins with is not found.
#include "fuzz/checks.h"
#include "fuzz/in_process_tool.h"
#include "fuzz/scratch.h"
#include "tests/resident/zant_test.h"
#include "tests/robustness/random_source.h"

#include "resident/zant.h"

namespace robustness {
namespace {

using fuzz::PlainRecord;

struct SearchCase {
    uint32_t seed;
    int entries; // 1 to 500 give index_step 1; more give longer blocks
};

void PrintTo(const SearchCase& c, std::ostream* out) {
    *out << "seed " << c.seed << ", " << c.entries << " entries";
}

class SearchProperty : public zant_test::ZantTest,
                       public testing::WithParamInterface<SearchCase> {};

TEST_P(SearchProperty, FindsTheFirstRecordOfEveryPrefix) {
    const std::string source = random_source(
        GetParam().seed, SourceShape{.entries = GetParam().entries, .longest_translation = 60});
    fuzz::write_file((drive_ / "SRC.TXT").string(), source);
    ASSERT_FALSE(fuzz::run_vocmake(drive_.string(), {"SRC.TXT", "WORDS"}).failed());
    const std::vector<PlainRecord> records =
        fuzz::read_complete_dictionary((drive_ / "WORDS.DIC").string()).records;
    start("WORDS", {""});
    session().key("Alt-Space");
    int searches = 0;
    session().then([&] {
        resident::Browser& browser = zant().browser();
        for (const PlainRecord& record : records) {
            for (size_t length = 1; length <= record.word.size(); ++length) {
                const std::string key = record.word.substr(0, length);
                uint16_t found = 0;
                ASSERT_TRUE(browser.find_word(reinterpret_cast<const uint8_t*>(key.data()),
                                              uint8_t(length), found))
                    << "key of " << length << " from " << record.word;
                ASSERT_EQ(found, fuzz::first_beginning_with(records, key)) << "key of " << length;
                ++searches;
            }
            // One more character that no headword has there: not found.
            const std::string missing = record.word.substr(0, 3) + "\xFF";
            uint16_t found = 0;
            const bool hit = browser.find_word(reinterpret_cast<const uint8_t*>(missing.data()),
                                               uint8_t(missing.size()), found);
            EXPECT_EQ(hit, fuzz::first_beginning_with(records, missing) != 0);
        }
    });
    session().run();
    EXPECT_GT(searches, GetParam().entries);
}

INSTANTIATE_TEST_SUITE_P(Seeds, SearchProperty,
                         testing::Values(SearchCase{1, 40}, SearchCase{2, 300}, SearchCase{3, 500},
                                         SearchCase{4, 501}, SearchCase{5, 1300},
                                         SearchCase{6, 3100}, SearchCase{7, 9000}));

} // namespace
} // namespace robustness
