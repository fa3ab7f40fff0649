#include "builder/sort_entries.h"

#include "dictionary/text.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

namespace builder {

namespace {

// Memory is plentiful on the host: the sort takes as many entries as a dictionary holds.
constexpr uint16_t kCapacity = 65535;
constexpr uint16_t kElementSize = 4;

// Every byte folded, so that a key is folded by looking its bytes up.
constexpr std::array<uint8_t, 256> kFolded = [] {
    std::array<uint8_t, 256> folded{};
    for (size_t byte = 0; byte < folded.size(); ++byte)
        folded[byte] = dictionary::fold_upper(uint8_t(byte));
    return folded;
}();
constexpr uint8_t kFoldedSpace = kFolded[dictionary::kSpace];

uint16_t element_entry(const uint8_t* element) {
    return uint16_t(element[0] | element[1] << 8);
}

uint16_t element_rank(const uint8_t* element) {
    return uint16_t(element[kElementEntrySize] | element[kElementEntrySize + 1] << 8);
}

// The first three bytes of a folded key as one 16-bit number that orders as they do: keys of
// different numbers need no further comparison. Forty levels, so that three of them fit: the
// letters and the space each have their own; the other bytes go by ranges, and a byte of a range
// ends the number (its rest 0), since the bytes after it no longer decide.
constexpr uint16_t kPrefixLevels = 40;
constexpr uint16_t kPrefixBytes = 3;
struct PrefixLevel {
    uint8_t level;
    bool own; // the byte alone has this level
};
constexpr std::array<PrefixLevel, 256> kPrefixLevel = [] {
    std::array<PrefixLevel, 256> levels{};
    for (size_t byte = 0; byte < levels.size(); ++byte) {
        PrefixLevel& level = levels[byte];
        if (byte < ' ')
            level = {0, false};
        else if (byte == ' ')
            level = {1, true};
        else if (byte < 'A')
            level = {2, false};
        else if (byte <= 'Z')
            level = {uint8_t(3 + byte - 'A'), true};
        else if (byte < 0x80)
            level = {29, false};
        else
            level = {uint8_t(30 + (byte - 0x80) / 13), false}; // Cyrillic and the rest
    }
    return levels;
}();
static_assert(kPrefixLevel[255].level < kPrefixLevels);
static_assert(kPrefixLevels * kPrefixLevels * kPrefixLevels <= 65536);

// Eight bytes at a time, as big-endian numbers, which order as their bytes do: most keys differ
// in their first eight. The result's sign is memcmp's.
int compare_bytes(const uint8_t* a, const uint8_t* b, size_t count) {
    constexpr size_t kWord = sizeof(uint64_t);
    for (; count >= kWord; count -= kWord, a += kWord, b += kWord) {
        uint64_t word_a = 0;
        uint64_t word_b = 0;
        std::memcpy(&word_a, a, kWord);
        std::memcpy(&word_b, b, kWord);
        if (word_a == word_b) continue;
        if constexpr (std::endian::native == std::endian::little) {
            word_a = __builtin_bswap64(word_a);
            word_b = __builtin_bswap64(word_b);
        }
        return word_a < word_b ? -1 : 1;
    }
    for (size_t i = 0; i < count; ++i)
        if (a[i] != b[i]) return a[i] < b[i] ? -1 : 1;
    return 0;
}

// The sign of the rest of the longer key against the padding the shorter one would have.
int compare_with_padding(const uint8_t* rest, size_t count) {
    for (size_t i = 0; i < count; ++i)
        if (rest[i] != kFoldedSpace) return rest[i] < kFoldedSpace ? -1 : 1;
    return 0;
}

} // namespace

void KeyTaker::take(const dictionary::Headword& word, uint16_t record_size) {
    if (refused_) return;
    if (entry_ == kCapacity) {
        too_many_ = true;
        refused_ = true;
        return;
    }
    uint32_t handle = sort_.arena().allocate(1 + word.length());
    if (handle == Arena::kNoBlock) {
        out_of_memory_ = true;
        refused_ = true;
        return;
    }
    uint8_t* item = sort_.arena().at(handle);
    item[0] = uint8_t(word.length());
    for (size_t i = 0; i < word.length(); ++i)
        item[1 + i] = kFolded[word[i]];
    uint64_t head = 0;
    for (size_t i = 0; i < sizeof head; ++i)
        head = head << 8 | (i < word.length() ? item[1 + i] : kFoldedSpace);
    keys_.push_back({head, handle, uint16_t(entry_), key_prefix(item + 1, word.length())});
    layout_.add_entry(record_size);
    ++entry_;
}

uint16_t key_prefix(const uint8_t* folded, size_t length) {
    uint32_t prefix = 0;
    bool decides = true;
    for (size_t i = 0; i < kPrefixBytes; ++i) {
        PrefixLevel level = kPrefixLevel[i < length ? folded[i] : kFoldedSpace];
        prefix = prefix * kPrefixLevels + (decides ? level.level : 0);
        decides = decides && level.own;
    }
    return uint16_t(prefix);
}

bool key_less(const uint8_t* item_a, const uint8_t* item_b) {
    size_t length_a = item_a[0];
    size_t length_b = item_b[0];
    const uint8_t* key_a = item_a + 1;
    const uint8_t* key_b = item_b + 1;
    size_t common = std::min(length_a, length_b);
    int order = compare_bytes(key_a, key_b, common);
    if (order != 0) return order < 0;
    if (length_a < length_b) return compare_with_padding(key_b + common, length_b - common) > 0;
    return compare_with_padding(key_a + common, length_a - common) < 0;
}

namespace {

// Each entry's rank among the distinct keys, by entry: equal keys share one.
std::vector<uint16_t> rank_keys(TakenKeys& keys, const Arena& arena) {
    auto less = [&](const TakenKey& a, const TakenKey& b) {
        if (a.prefix != b.prefix) return a.prefix < b.prefix;
        if (a.head != b.head) return a.head < b.head;
        return key_less(arena.at(a.item), arena.at(b.item));
    };
    std::sort(keys.begin(), keys.end(), less);
    std::vector<uint16_t> ranks(keys.size());
    uint16_t rank = 0;
    for (size_t k = 0; k < keys.size(); ++k) {
        if (k > 0 && less(keys[k - 1], keys[k])) ++rank;
        ranks[keys[k].entry] = rank;
    }
    return ranks;
}

// The sort refuses an element past its capacity, and says why.
void put_too_many(CallbackSort& sort) {
    const uint8_t element[kElementSize] = {};
    while (sort.sort_put(element)) {}
}

// The elements put in source order, once every key is taken and ranked.
void put_elements(CallbackSort& sort, TakenKeys& keys) {
    std::vector<uint16_t> ranks = rank_keys(keys, sort.arena());
    keys = TakenKeys();
    for (size_t entry = 0; entry < ranks.size(); ++entry) {
        uint8_t element[kElementSize] = {uint8_t(entry), uint8_t(entry >> 8), uint8_t(ranks[entry]),
                                         uint8_t(ranks[entry] >> 8)};
        sort.sort_put(element);
    }
}

} // namespace

void sort_entries(BuildState& state, const std::function<void(KeyTaker&)>& first_pass) {
    CallbackSort sort;
    bool out_of_memory = false;
    auto less = [](const uint8_t* a, const uint8_t* b) {
        return element_rank(a) < element_rank(b);
    };
    SortResult result = sort.sort_run(
        kCapacity, kElementSize,
        [&](CallbackSort& s) {
            TakenKeys keys;
            KeyTaker taker(s, state.layout, keys);
            first_pass(taker);
            out_of_memory = taker.out_of_memory();
            if (out_of_memory) return;
            if (taker.too_many())
                put_too_many(s);
            else
                put_elements(s, keys);
        },
        less,
        [&](CallbackSort& s) {
            if (out_of_memory) return;
            uint8_t element[kElementSize];
            for (uint16_t rank = 0; s.sort_get(element); ++rank)
                state.layout.set_rank(element_entry(element), rank);
        });
    state.sort_result = out_of_memory ? SortResult::sort_no_memory : result;
    state.sorted_count = sort.sorted_count();
    if (state.sort_result == SortResult::sort_done) state.layout.plan();
}

} // namespace builder
