// The largest dictionary, 65535 records (index_step 132), in the same fixed memory: the last
// record is reached, and a search key of up to four characters reads at most one block and one
// record from the file.
#include "zant_test.h"

#include "resident/zant.h"

namespace zant_test {
namespace {

// Five letters counting in base 26 from "aaaaa": the first four vary across the whole range.
std::string word_of(int i) {
    std::string word(5, 'a');
    for (int place = 4; place >= 0; --place, i /= 26)
        word[size_t(place)] = char('a' + i % 26);
    return word;
}

class LargestDictionary : public ZantTest {
  protected:
    void SetUp() override {
        ZantTest::SetUp();
        std::vector<std::pair<std::string, std::string>> entries;
        for (int i = 0; i < 65535; ++i)
            entries.emplace_back(word_of(i), "перевод " + std::to_string(i + 1));
        make_dictionary(entries, "BIG");
        start("BIG", {""});
        session().key("Alt-Space");
    }
};

TEST_F(LargestDictionary, LastRecordIsReached) {
    session().then([&] { EXPECT_EQ(zant().dictionary().header().index_step.get(), 132); });
    session().key("End");
    session().then([&] {
        EXPECT_EQ(row(12), list_row(" " + word_of(65534), 7, " перевод 65535"));
        EXPECT_EQ(highlighted_row(), 12);
    });
    session().run();
}

TEST_F(LargestDictionary, ShortKeysReadAtMostABlockAndARecord) {
    session().then([&] {
        resident::Zant& program = zant();
        uint32_t step = program.dictionary().header().index_step.get();
        uint32_t most = 0;
        int searches = 0;
        for (int i = 0; i < 65535; i += 997) {
            std::string word = word_of(i);
            word[4] = 'z'; // also keys that match nothing
            for (size_t length = 1; length <= 4; ++length) {
                for (const std::string& key :
                     {word_of(i).substr(0, length), word.substr(0, length)}) {
                    uint32_t before = program.dictionary().records_read();
                    uint16_t found = 0;
                    program.browser().find_word(reinterpret_cast<const uint8_t*>(key.data()),
                                                uint8_t(key.size()), found);
                    uint32_t reads = program.dictionary().records_read() - before;
                    EXPECT_LE(reads, step + 1) << key;
                    most = std::max(most, reads);
                    ++searches;
                }
            }
        }
        EXPECT_GT(searches, 500);
        EXPECT_GT(most, step / 2); // the bound is met, not avoided
    });
    session().run();
}

// A prefix found is the first record that has it, wherever it lies in its block.
TEST_F(LargestDictionary, SearchFindsTheFirstRecordOfAPrefix) {
    session().then([&] {
        resident::Zant& program = zant();
        for (int i : {0, 1, 131, 132, 133, 26 * 26 - 1, 26 * 26, 40000, 65534}) {
            std::string key = word_of(i).substr(0, 4);
            uint16_t found = 0;
            ASSERT_TRUE(program.browser().find_word(reinterpret_cast<const uint8_t*>(key.data()),
                                                    uint8_t(key.size()), found))
                << key;
            int first = i - i % 26;
            EXPECT_EQ(found, first + 1) << key;
            std::string whole = word_of(i);
            ASSERT_TRUE(program.browser().find_word(reinterpret_cast<const uint8_t*>(whole.data()),
                                                    uint8_t(whole.size()), found));
            EXPECT_EQ(found, i + 1) << whole;
        }
    });
    session().run();
}

} // namespace
} // namespace zant_test
