/*
 * Drives CallbackSort through its three callbacks: one puts elements in, one compares two of them
 * by pointer, and one takes them out in order. Where elements are four-byte numbers, they can
 * carry a key and an input position, so a test can check the order of the keys and also see which
 * of several equal elements came out first. Other tests use elements of eight bytes or with a
 * length in front, fill the sort up to its 65535-element limit, or lower the arena's limit to see
 * which callbacks still run when memory is short.
 */
#include "builder/callback_sort.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace builder {
namespace {

// Inline 4-byte elements: a key in the low 16 bits, the input position above it, so that the
// order of equal keys can be seen.
uint32_t element(uint16_t key, uint16_t position) {
    // Key 7 at position 1 gives 0x00010007.
    return uint32_t(position) << 16 | key;
}
// Takes the low 16 bits from the first two bytes, where a little-endian machine keeps them: 07 00
// 01 00 gives 7, and the position is left out.
uint16_t key_of(const uint8_t* e) {
    return uint16_t(e[0] | e[1] << 8);
}

// `out` stays empty when the output step does not run, which is how a refused run is told from a
// finished one.
struct SortOutcome {
    SortResult result;
    std::vector<uint32_t> out;
    uint16_t sorted_count;
};

// Runs one whole sort on a fresh CallbackSort. The comparison sees only the key, so the order of
// equal keys comes from the sort alone and not from their positions.
SortOutcome sort_elements(const std::vector<uint32_t>& in, uint16_t capacity = 65535) {
    CallbackSort sort;
    SortOutcome run;
    run.result = sort.sort_run(
        capacity, 4,
        [&](CallbackSort& s) {
            // The input step ends at the first refused element; the reason is then read from the
            // result of sort_run.
            for (uint32_t e : in)
                if (!s.sort_put(&e)) return;
        },
        [](const uint8_t* a, const uint8_t* b) { return key_of(a) < key_of(b); },
        [&](CallbackSort& s) {
            uint32_t e;
            while (s.sort_get(&e))
                run.out.push_back(e);
        });
    // Asked for after sort_run has returned, so the count has to outlast the run.
    run.sorted_count = sort.sorted_count();
    return run;
}

// Keys {3, 2, 1} become 0x00000003, 0x00010002 and 0x00020001. Positions have 16 bits, so they
// repeat beyond 65536 keys.
std::vector<uint32_t> numbered(const std::vector<uint16_t>& keys) {
    std::vector<uint32_t> in;
    for (size_t i = 0; i < keys.size(); ++i)
        in.push_back(element(keys[i], uint16_t(i)));
    return in;
}

std::vector<uint16_t> positions(const std::vector<uint32_t>& out) {
    std::vector<uint16_t> p;
    for (uint32_t e : out)
        p.push_back(uint16_t(e >> 16));
    return p;
}

TEST(CallbackSort, SortsAndKeepsEveryElement) {
    std::vector<uint16_t> keys;
    // A fixed start and unsigned wrap-around give the same keys on every run; 5000 keys over 300
    // values make about 17 of each.
    uint32_t x = 12345;
    for (int i = 0; i < 5000; ++i) {
        x = x * 1103515245 + 12345;
        keys.push_back(uint16_t((x >> 16) % 300)); // many equal keys
    }
    SortOutcome run = sort_elements(numbered(keys));
    ASSERT_EQ(run.result, SortResult::sort_done);
    ASSERT_EQ(run.out.size(), keys.size());
    EXPECT_EQ(run.sorted_count, keys.size());
    std::vector<uint16_t> sorted_keys;
    for (uint32_t e : run.out)
        sorted_keys.push_back(uint16_t(e));
    std::vector<uint16_t> expected = keys;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(sorted_keys, expected);
    std::vector<uint16_t> seen = positions(run.out);
    // Once sorted, the positions must read 0 to 4999: a lost element leaves a gap and a doubled
    // one repeats a number.
    std::sort(seen.begin(), seen.end());
    for (size_t i = 0; i < seen.size(); ++i)
        ASSERT_EQ(seen[i], i) << "an element was lost or doubled";
}

// Orders traced by hand through the pivot choice (seed 0, seed * 134775813 + 1, upper 16 bits
// modulo the range) and the partition.
TEST(CallbackSort, EqualKeysComeOutInTheOrderThePivotsGive) {
    // `order` lists input positions, so {1, 0} means that the second element put in comes out
    // first. A stable sort would give {0, 1} and fail here.
    const struct {
        std::vector<uint16_t> keys;
        std::vector<uint16_t> order;
    } cases[] = {
        {{7, 7}, {1, 0}},
        {{7, 7, 7}, {2, 1, 0}},
        {{7}, {0}},
    };
    for (const auto& c : cases) {
        SortOutcome run = sort_elements(numbered(c.keys));
        EXPECT_EQ(positions(run.out), c.order) << c.keys.size() << " equal keys";
    }
}

TEST(CallbackSort, SameInputSameOrderEveryRun) {
    std::vector<uint16_t> keys;
    for (int i = 0; i < 3000; ++i)
        keys.push_back(uint16_t((i * 37) % 11));
    SortOutcome first = sort_elements(numbered(keys));
    SortOutcome second = sort_elements(numbered(keys));
    // Compares whole elements, positions included; with 3000 keys over only 11 values, any change
    // in the order of equal keys shows.
    EXPECT_EQ(first.out, second.out);
}

TEST(CallbackSort, NoElementsStillRunsTheOutputStep) {
    bool output_ran = false;
    CallbackSort sort;
    SortResult result = sort.sort_run(
        0, 4, [](CallbackSort&) {}, [](const uint8_t*, const uint8_t*) { return false; },
        [&](CallbackSort& s) {
            uint32_t e;
            output_ran = true;
            EXPECT_FALSE(s.sort_get(&e));
        });
    EXPECT_EQ(result, SortResult::sort_done);
    EXPECT_TRUE(output_ran);
    EXPECT_EQ(sort.sorted_count(), 0);
}

// 65535 is the largest count that 16 bits hold, so element 65536 must be refused even at the
// highest capacity. A smaller capacity binds in the same way: with 2, the third put is refused.
TEST(CallbackSort, RefusesTheElementAfterTheCapacity) {
    std::vector<uint32_t> in(65536, 5);
    SortOutcome full = sort_elements(std::vector<uint32_t>(65535, 5));
    EXPECT_EQ(full.result, SortResult::sort_done);
    EXPECT_EQ(full.sorted_count, 65535);
    SortOutcome over = sort_elements(in);
    EXPECT_EQ(over.result, SortResult::sort_too_many);
    EXPECT_TRUE(over.out.empty()) << "no output step after a refusal";
    SortOutcome small = sort_elements(numbered({3, 2, 1}), 2);
    EXPECT_EQ(small.result, SortResult::sort_too_many);
}

// Sorted and reversed input are the classic bad cases for a partitioning sort. Each key from 0 to
// 65534 occurs once, so the element at index i must have key i.
TEST(CallbackSort, ReverseAndSortedInputsOfTheLargestSize) {
    for (bool reverse : {false, true}) {
        std::vector<uint32_t> in;
        for (uint32_t i = 0; i < 65535; ++i)
            in.push_back(reverse ? 65534 - i : i);
        SortOutcome run = sort_elements(in);
        ASSERT_EQ(run.out.size(), 65535u);
        for (uint32_t i = 0; i < 65535; ++i)
            ASSERT_EQ(uint16_t(run.out[i]), i);
    }
}

// Element size 0 goes with elements that state their own length in the first byte. The
// 255-character word fills the 256-byte buffer exactly, and the empty one is a single zero byte.
TEST(CallbackSort, ByReferenceStringsOfEveryLength) {
    std::vector<std::string> words = {"pear", "", "apple", std::string(255, 'z'), "fig", "apple"};
    CallbackSort sort;
    std::vector<std::string> out;
    SortResult result = sort.sort_run(
        10, 0,
        [&](CallbackSort& s) {
            for (const std::string& w : words) {
                uint8_t element[256];
                element[0] = uint8_t(w.size());
                std::memcpy(element + 1, w.data(), w.size());
                // A failed ASSERT returns only from this lambda, so the sort itself would still go
                // on.
                ASSERT_TRUE(s.sort_put(element));
            }
        },
        [](const uint8_t* a, const uint8_t* b) {
            // Compares the shared length first and then puts the shorter word in front, as
            // std::string does; otherwise `expected` could not come from std::sort.
            int order = std::memcmp(a + 1, b + 1, std::min(a[0], b[0]));
            return order != 0 ? order < 0 : a[0] < b[0];
        },
        [&](CallbackSort& s) {
            uint8_t element[256];
            while (s.sort_get(element))
                out.emplace_back(reinterpret_cast<char*>(element + 1), element[0]);
        });
    ASSERT_EQ(result, SortResult::sort_done);
    std::vector<std::string> expected = words;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(out, expected);
}

TEST(CallbackSort, ByReferenceFixedSizeElements) {
    struct Pair {
        uint32_t key;
        uint32_t value;
    };
    std::vector<Pair> in = {{3, 30}, {1, 10}, {2, 20}};
    CallbackSort sort;
    std::vector<uint32_t> values;
    // Capacity 0 still takes three elements here, so it does not mean that none are allowed.
    sort.sort_run(
        0, sizeof(Pair),
        [&](CallbackSort& s) {
            for (const Pair& p : in)
                s.sort_put(&p);
        },
        [](const uint8_t* a, const uint8_t* b) {
            // Copied out because a byte pointer need not be aligned for a Pair.
            Pair pa, pb;
            std::memcpy(&pa, a, sizeof pa);
            std::memcpy(&pb, b, sizeof pb);
            return pa.key < pb.key;
        },
        [&](CallbackSort& s) {
            Pair p;
            while (s.sort_get(&p))
                values.push_back(p.value);
        });
    EXPECT_EQ(values, (std::vector<uint32_t>{10, 20, 30}));
}

TEST(CallbackSort, ShortOfMemoryForABlockStopsTheRun) {
    CallbackSort sort;
    bool output_ran = false;
    bool refused = false;
    SortResult result = sort.sort_run(
        100, 8,
        [&](CallbackSort& s) {
            // Room for the storage (pivot, directory, one page) and about ten elements.
            s.arena().set_limit(16384 + 100);
            uint8_t element[8] = {};
            // The loop puts no more than the capacity of 100, so a refusal can only come from
            // memory: 100 elements of 8 bytes need 800 bytes.
            for (int i = 0; i < 100 && !refused; ++i)
                refused = !s.sort_put(element);
        },
        [](const uint8_t*, const uint8_t*) { return false; },
        [&](CallbackSort&) { output_ran = true; });
    EXPECT_TRUE(refused);
    EXPECT_EQ(result, SortResult::sort_no_memory);
    EXPECT_FALSE(output_ran);
}

TEST(CallbackSort, ShortOfMemoryForThePagesRunsNoStep) {
    CallbackSort sort;
    // 65535 elements of 4 bytes take 262140 bytes, which needs 16 pages of 16384; 15 pages hold
    // only 245760.
    sort.arena().set_limit(15 * 16384); // one page short of the whole capacity
    bool step_ran = false;
    SortResult result = sort.sort_run(
        0, 4, [&](CallbackSort&) { step_ran = true; },
        [](const uint8_t*, const uint8_t*) { return false; },
        [&](CallbackSort&) { step_ran = true; });
    EXPECT_EQ(result, SortResult::sort_no_memory);
    EXPECT_FALSE(step_ran);
}

TEST(CallbackSort, ReleasesItsStorageWhenTheRunEnds) {
    CallbackSort sort;
    size_t held_during = 0;
    sort.sort_run(
        0, 4,
        [&](CallbackSort& s) {
            // Adds a block of its own to the pages, so that the zero checked after the run covers
            // both.
            s.arena().allocate(1000);
            held_during = s.arena().held();
        },
        [](const uint8_t*, const uint8_t*) { return false; }, [](CallbackSort&) {});
    EXPECT_GE(held_during, size_t(16) * 16384) << "all pages for the whole capacity";
    EXPECT_EQ(sort.arena().held(), 0u);
}

} // namespace
} // namespace builder
