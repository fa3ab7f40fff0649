#include "builder/sort_entries.h"

#include "builder/write_dictionary.h"
#include "dictionary/console.h"
#include "dictionary/little_endian.h"
#include "dictionary/text.h"
#include "dictionary/tool_messages.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

namespace builder {

namespace {

using dictionary::console::fatal_error;
namespace message = dictionary::message;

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

const uint8_t* item_at(const CallbackSort& sort, const uint8_t* element) {
    uint32_t handle = 0;
    std::memcpy(&handle, element, sizeof handle);
    return sort.arena().at(handle);
}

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

} // namespace

uint32_t item_work_offset(const uint8_t* item) {
    dictionary::Le32 offset;
    std::memcpy(offset.bytes, item, kItemOffsetSize);
    return offset.get();
}

void SortPhase::load_items(CallbackSort& sort) {
    if (!work.open(state.work_name.c_str(), dictionary::OpenMode::read_only))
        fatal_error(message::kFileNotFound, state.work_name);
    const uint32_t record_length = state.work_record_length();
    const uint16_t key_length = state.max_word_len;
    for (uint32_t n = 0; n < state.entry_count; ++n) {
        const uint8_t* headword = work.seek(n * record_length) ? work.view(key_length) : nullptr;
        if (headword == nullptr) fatal_error(message::kWorkFileCreateError);
        uint32_t handle = sort.arena().allocate(key_length + kItemOverhead);
        if (handle == Arena::kNoBlock) fatal_error(message::kNoMemory);
        uint8_t* item = sort.arena().at(handle);
        dictionary::Le32 offset;
        offset.set(n * record_length);
        std::memcpy(item, offset.bytes, kItemOffsetSize);
        item[kItemOffsetSize] = uint8_t(key_length);
        for (uint16_t i = 0; i < key_length; ++i)
            item[kItemOverhead + i] = kFolded[headword[i]];
        if (!sort.sort_put(&handle)) break;
    }
}

// The folded keys compared as unsigned bytes; of two where one begins the other, the shorter
// comes first.
bool SortPhase::item_less(const CallbackSort& sort, const uint8_t* a, const uint8_t* b) {
    const uint8_t* item_a = item_at(sort, a) + kItemOffsetSize;
    const uint8_t* item_b = item_at(sort, b) + kItemOffsetSize;
    size_t length_a = item_a[0];
    size_t length_b = item_b[0];
    int order = compare_bytes(item_a + 1, item_b + 1, std::min(length_a, length_b));
    return order != 0 ? order < 0 : length_a < length_b;
}

void sort_entries(BuildState& state) {
    dictionary::console::write_line(message::kSorting);
    SortPhase phase{state, {}};
    CallbackSort sort;
    SortResult result = sort.sort_run(
        kCapacity, kElementSize, [&](CallbackSort& s) { phase.load_items(s); },
        [&](const uint8_t* a, const uint8_t* b) { return phase.item_less(sort, a, b); },
        [&](CallbackSort& s) {
            write_dictionary(s, state, phase.work, [&](const uint8_t* element) {
                return item_work_offset(item_at(s, element));
            });
        });
    switch (result) {
    case SortResult::sort_done:
        dictionary::console::write(message::kSortDone);
        dictionary::console::write_number(sort.sorted_count());
        dictionary::console::line_end();
        return;
    case SortResult::sort_no_memory:
        fatal_error(message::kNoMemory);
    case SortResult::sort_too_many:
        fatal_error(message::kTooManyLines);
    }
}

} // namespace builder
