// VocMake's dictionaries byte for byte as they were before its work file was laid out in buckets
// (the size and an FNV-1a digest of each, taken from the earlier VocMake): from seeded random
// sources in their own order, in dictionary order (VocMake's own listing) and in reverse; from a
// source of a few thousand equal keys in every case, long enough for several buckets; and from
// a source of the most entries a dictionary holds. The equal keys' order is the sort's.
#include "tests/robustness/random_source.h"
#include "tests/robustness/tool_process.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <random>

namespace robustness {
namespace {

const std::string kVocMake = VOCMAKE_PATH;
const std::string kVocList = VOCLIST_PATH;

std::string digest(const std::string& bytes) {
    uint64_t hash = 0xCBF29CE484222325;
    for (unsigned char byte : bytes)
        hash = (hash ^ byte) * 0x100000001B3;
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    return text;
}

// A few dozen words, each again and again in another case, with translations of 300 to 512
// bytes: several megabytes of mostly equal keys.
std::string equal_keys_source(int entries) {
    std::mt19937 random(11);
    const std::string words[] = {"cat",          "dog",    "a",     "run",
                                 "\xaa\xae\xe2", "set up", "x-ray", "it's"};
    std::string text;
    for (int i = 0; i < entries; ++i) {
        std::string word = words[random() % std::size(words)];
        for (char& c : word)
            if (random() % 2 == 0 && c >= 'a' && c <= 'z') c = char(c - 0x20);
        std::string translation = std::to_string(i) + " ";
        translation.resize(300 + random() % 213, char(0xA0 + random() % 16));
        text += word + "\r\n" + translation + "\r\n";
    }
    return text;
}

// VocList's listing (headword, translation, empty line) with its entries in reverse.
std::string reversed(const std::string& listing) {
    std::vector<std::string> entries;
    for (size_t at = 0; at < listing.size();) {
        size_t end = listing.find("\r\n\r\n", at);
        entries.push_back(listing.substr(at, end - at) + "\r\n");
        at = end + 4;
    }
    std::reverse(entries.begin(), entries.end());
    std::string text;
    for (const std::string& entry : entries)
        text += entry;
    return text;
}

enum class Order { own, sorted, reverse };

struct Golden {
    const char* name;
    std::function<std::string()> source;
    Order order;
    size_t size;
    const char* digest;
};

void PrintTo(const Golden& golden, std::ostream* out) {
    *out << golden.name;
}

class VocMakeGolden : public testing::TestWithParam<Golden> {};

TEST_P(VocMakeGolden, DictionaryIsTheEarlierOneByteForByte) {
    const Golden& golden = GetParam();
    Folder folder;
    folder.write("SRC.TXT", golden.source());
    if (golden.order != Order::own) {
        ASSERT_EQ(run_tool(kVocMake, {"SRC.TXT", "FIRST"}, folder.path()).exit_code, 0);
        ASSERT_EQ(run_tool(kVocList, {"FIRST", "LIST.TXT"}, folder.path()).exit_code, 0);
        const std::string listing = folder.read("LIST.TXT");
        folder.write("SRC.TXT", golden.order == Order::sorted ? listing : reversed(listing));
    }
    const ProcessResult run = run_tool(kVocMake, {"SRC.TXT", "OUT"}, folder.path());
    ASSERT_EQ(run.exit_code, 0) << run.output;
    const std::string dictionary = folder.read("OUT.DIC");
    EXPECT_EQ(dictionary.size(), golden.size);
    EXPECT_EQ(digest(dictionary), golden.digest);
}

std::function<std::string()> random_text(uint32_t seed, SourceShape shape) {
    return [=] { return random_source(seed, shape); };
}

INSTANTIATE_TEST_SUITE_P(
    Sources, VocMakeGolden,
    testing::Values(Golden{"Random150", random_text(1, {.entries = 150}), Order::own, 12747,
                           "fda7fdf53c251c5f"},
                    Golden{"Random150Sorted", random_text(1, {.entries = 150}), Order::sorted,
                           12747, "a765f6c4185907f8"},
                    Golden{"Random3000", random_text(2, {.entries = 3000}), Order::own, 169458,
                           "cd8e6a3ab87f3f9a"},
                    Golden{"Random3000Reverse", random_text(2, {.entries = 3000}), Order::reverse,
                           169458, "8481bc4b5391a237"},
                    Golden{"LongLines800",
                           random_text(3, {.entries = 800, .longest_translation = 700}), Order::own,
                           44643, "9e14501ffb9aa0fe"},
                    Golden{"EqualKeys", [] { return equal_keys_source(12000); }, Order::own,
                           4965258, "9c4766bcea95c78a"},
                    Golden{"EqualKeysSorted", [] { return equal_keys_source(12000); },
                           Order::sorted, 4965258, "e8dc7cab225f9cba"},
                    Golden{"EqualKeysReverse", [] { return equal_keys_source(12000); },
                           Order::reverse, 4965258, "d5438084c1e785df"},
                    Golden{"Random65535", random_text(4, {.entries = 65535}), Order::own, 3650939,
                           "2f1d2590b41a9fb8"},
                    Golden{"Random65535Sorted", random_text(4, {.entries = 65535}), Order::sorted,
                           3650939, "5f9fd01ff504bef8"}),
    [](const testing::TestParamInfo<Golden>& info) { return std::string(info.param.name); });

} // namespace
} // namespace robustness
