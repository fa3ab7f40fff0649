// VocMake's key comparison and the number each sorted element carries: both must order keys
// exactly as the keys padded with spaces to one length order as bytes, else the sort would put
// equal and near keys in another order than before.
#include "builder/sort_entries.h"
#include "dictionary/text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>

namespace builder {
namespace {

constexpr size_t kPadded = dictionary::kWordCapacity;

// A folded key as an item holds it: its length, then its bytes.
std::string item_of(const std::string& word) {
    std::string item(1, char(word.size()));
    for (unsigned char byte : word)
        item += char(dictionary::fold_upper(byte));
    return item;
}

const uint8_t* bytes(const std::string& text) {
    return reinterpret_cast<const uint8_t*>(text.data());
}

// The order of the keys padded with folded spaces to 40 bytes: -1, 0 or 1.
int padded_order(const std::string& item_a, const std::string& item_b) {
    const char pad = char(dictionary::fold_upper(dictionary::kSpace));
    std::string a = item_a.substr(1), b = item_b.substr(1);
    a.resize(kPadded, pad);
    b.resize(kPadded, pad);
    int order = a.compare(b); // char_traits<char> compares as unsigned char
    return order < 0 ? -1 : order > 0;
}

uint16_t prefix_of(const std::string& item) {
    return key_prefix(bytes(item) + 1, item.size() - 1);
}

void expect_consistent(const std::string& word_a, const std::string& word_b) {
    const std::string a = item_of(word_a), b = item_of(word_b);
    const int order = padded_order(a, b);
    EXPECT_EQ(key_less(bytes(a), bytes(b)), order < 0) << word_a << " / " << word_b;
    EXPECT_EQ(key_less(bytes(b), bytes(a)), order > 0) << word_a << " / " << word_b;
    const int prefix_order = prefix_of(a) < prefix_of(b) ? -1 : prefix_of(a) > prefix_of(b);
    // Numbers that differ decide as the keys do; equal numbers leave it to the keys.
    EXPECT_TRUE(prefix_order == 0 || prefix_order == order) << word_a << " / " << word_b;
}

TEST(SortKeys, OrderAsTheKeysPaddedWithSpaces) {
    const std::pair<std::string, std::string> cases[] = {
        {"cat", "CAT"},   // equal once folded
        {"ab", "ab\x01"}, // a byte below the padding comes first
        {"ab", "ab!"},    // a byte above it after
        {"ab", "ab "},    // only padding: equal
        {"a", "b"},
        {"_\x88\x91\x8a.", "_\x8f\x8e\x8b"}, // _ИСК. / _ПОЛ: a shared level, then bytes that differ
        {"-hen", "'t"},                      // two bytes of one range
        {"\x01z", "\x02"
                  "a"},
        {"zz\xff", "zz\xfe"},
        {"\xa0\xa1\xa2", "\x80\x81\x82"}, // Cyrillic lower case folds to upper
        {std::string(40, 'z'), std::string(39, 'z')},
    };
    for (const auto& [a, b] : cases)
        expect_consistent(a, b);
}

// Keys of random bytes, short and long, where most pairs share their first bytes.
TEST(SortKeys, OrderAsTheKeysPaddedWithSpacesForRandomKeys) {
    std::mt19937 random(5);
    const std::string common =
        std::string(" \x01\x1f!'-09AZaz_\x7f") + "\x80\x8f\x90\xa0\xe0\xf0\xff";
    auto word = [&] {
        std::string text;
        size_t length = 1 + random() % (random() % 4 == 0 ? kPadded : 5);
        while (text.size() < length)
            text += random() % 3 == 0 ? char(random() % 256) : common[random() % common.size()];
        return text;
    };
    for (int i = 0; i < 20000; ++i) {
        std::string a = word(), b = random() % 3 == 0
                                        ? a.substr(0, random() % (a.size() + 1)) + word()
                                        : word();
        b.resize(std::min(b.size(), kPadded)); // a headword holds at most 40
        expect_consistent(a, b);
    }
}

} // namespace
} // namespace builder
