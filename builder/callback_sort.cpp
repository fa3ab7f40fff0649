/*
 * Runs one sort from start to end: storage is set up, the input step fills the slots through
 * sort_put, the slots are sorted in place, and the output step drains them through sort_get. A
 * failure recorded in result_ skips the stages that follow. Pivot, page directory, pages and
 * by-reference elements share one arena, which is released however the run ends.
 */
#include "builder/callback_sort.h"

#include <cstring>

namespace builder {

namespace {

constexpr uint16_t kMaxInlineSize = 4;
constexpr size_t kStringPivotSize = 256;
constexpr uint32_t kRandomFactor = 134775813;
constexpr size_t kPageBytes = size_t(CallbackSort::kSlotsPerPage) * CallbackSort::kSlotSize;

} // namespace

SortResult CallbackSort::run(uint16_t capacity, uint16_t element_size, const Step& input,
                             SortStep sort, const void* less, const Step& output) {
    result_ = SortResult::sort_done;
    sorted_count_ = 0;
    element_size_ = element_size;
    inline_ = element_size >= 1 && element_size <= kMaxInlineSize;
    capacity_ = capacity == 0 ? kMaxCapacity : capacity;
    count_ = 0;
    if (!allocate_storage()) {
        result_ = SortResult::sort_no_memory;
    } else {
        input(*this);
        if (result_ == SortResult::sort_done) {
            sorted_count_ = count_;
            // An empty run must not reach the sort, whose last index, count_ - 1, would wrap to
            // 65535.
            if (count_ > 0) sort(*this, less);
        }
        if (result_ == SortResult::sort_done) {
            end_of_output_ = count_;
            cursor_ = 0;
            output(*this);
        }
    }
    // This also ends the items the caller's steps made through arena(); their handles are invalid
    // from here on.
    arena_.release();
    pages_ = nullptr;
    pivot_ = nullptr;
    return result_;
}

bool CallbackSort::allocate_storage() {
    uint32_t pivot = arena_.allocate(element_size_ == 0 ? kStringPivotSize : element_size_);
    // Rounded up in 32 bits, as 65535 + 4095 does not fit in 16; full capacity gives 16 pages.
    uint16_t page_count = uint16_t((uint32_t(capacity_) + kSlotsPerPage - 1) / kSlotsPerPage);
    uint32_t directory = arena_.allocate(page_count * sizeof(uint8_t*), alignof(uint8_t*));
    if (pivot == Arena::kNoBlock || directory == Arena::kNoBlock) return false;
    pivot_ = arena_.at(pivot);
    pages_ = reinterpret_cast<uint8_t**>(arena_.at(directory));
    for (uint16_t p = 0; p < page_count; ++p) {
        uint32_t page = arena_.allocate(kPageBytes);
        if (page == Arena::kNoBlock) return false;
        pages_[p] = arena_.at(page);
        std::memset(pages_[p], 0, kPageBytes);
    }
    return true;
}

size_t CallbackSort::element_bytes(const uint8_t* element) const {
    return element_size_ == 0 ? size_t(element[0]) + 1 : element_size_;
}

// A refusal stays in result_ even if a later put succeeds, so the run still fails.
bool CallbackSort::sort_put(const void* element) {
    if (count_ >= capacity_) {
        result_ = SortResult::sort_too_many;
        return false;
    }
    const auto* bytes = static_cast<const uint8_t*>(element);
    if (inline_) {
        std::memcpy(slot(count_), bytes, element_size_);
    } else {
        size_t size = element_bytes(bytes);
        uint32_t block = arena_.allocate(size);
        if (block == Arena::kNoBlock) {
            result_ = SortResult::sort_no_memory;
            return false;
        }
        std::memcpy(arena_.at(block), bytes, size);
        // The slot holds only the handle, so an exchange moves 4 bytes however long the element
        // is.
        std::memcpy(slot(count_), &block, sizeof block);
    }
    ++count_;
    return true;
}

// The buffer must have room for the largest element, up to 256 bytes for a string with its length
// byte.
bool CallbackSort::sort_get(void* element) {
    if (cursor_ >= end_of_output_) return false;
    uint8_t copy[kSlotSize];
    const uint8_t* source = this->element(cursor_, copy);
    std::memcpy(element, source, inline_ ? element_size_ : element_bytes(source));
    ++cursor_;
    return true;
}

uint16_t CallbackSort::random(uint16_t n) {
    seed_ = seed_ * kRandomFactor + 1;
    return n == 0 ? 0 : uint16_t((seed_ >> 16) % n);
}

// The pivot is copied out because exchanges may move its slot while comparisons still need its
// value. Slot hi is chosen only when lo equals hi, where random(0) gives 0.
void CallbackSort::take_pivot(uint16_t lo, uint16_t hi) {
    uint8_t copy[kSlotSize];
    const uint8_t* chosen = element(uint16_t(lo + random(uint16_t(hi - lo))), copy);
    std::memcpy(pivot_, chosen, inline_ ? element_size_ : element_bytes(chosen));
}

void CallbackSort::exchange(uint16_t i, uint16_t j) {
    uint8_t held[kSlotSize];
    std::memcpy(held, slot(i), kSlotSize);
    std::memcpy(slot(i), slot(j), kSlotSize);
    std::memcpy(slot(j), held, kSlotSize);
}

} // namespace builder
