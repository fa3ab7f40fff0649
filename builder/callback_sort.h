// A general in-memory sort driven by three steps of its caller: an input step that puts the
// elements, a comparison, and an output step that takes them back in sorted order. The sort owns
// the element storage and gives it all back when the run ends.
#pragma once

#include "builder/arena.h"

#include <cstring>
#include <functional>
#include <stdint.h>

namespace builder {

enum class SortResult : uint8_t { sort_done = 0, sort_no_memory = 1, sort_too_many = 2 };

class CallbackSort {
  public:
    using Step = std::function<void(CallbackSort&)>;

    static constexpr uint16_t kSlotsPerPage = 4096;
    static constexpr uint16_t kSlotSize = 4;
    static constexpr uint16_t kStackPairs = 20;

    // Capacity 0 counts as 65535. Element size 1 to 4 keeps elements in their slots; 0 (a
    // length-prefixed string) or above 4 copies each element into a block of its own.
    //
    // `less(a, b)` (a and b are const uint8_t*) is true when the element at `a` must come before
    // the one at `b`. Inline elements are passed as a copy of their slot's bytes, by-reference
    // elements as their block; either may be the pivot's copy. It is called very often, so the
    // sort is compiled for each comparison given.
    template <typename Less>
    SortResult sort_run(uint16_t capacity, uint16_t element_size, const Step& input,
                        const Less& less, const Step& output) {
        return run(
            capacity, element_size, input,
            [](CallbackSort& sort, const void* callable) {
                sort.quicksort(*static_cast<const Less*>(callable));
            },
            &less, output);
    }

    // For the input step: false when the element was refused; the result is then set.
    bool sort_put(const void* element);
    // For the output step: the next element in sorted order, or false when all were given.
    bool sort_get(void* element);

    uint16_t sorted_count() const { return sorted_count_; }

    // Storage for the steps' own items, given back with the run.
    Arena& arena() { return arena_; }
    const Arena& arena() const { return arena_; }

  private:
    using SortStep = void (*)(CallbackSort&, const void* less);
    static constexpr uint16_t kMaxCapacity = 65535;

    SortResult run(uint16_t capacity, uint16_t element_size, const Step& input, SortStep sort,
                   const void* less, const Step& output);
    bool allocate_storage();
    uint8_t* slot(uint16_t k) const {
        return pages_[k / kSlotsPerPage] + size_t(k % kSlotsPerPage) * kSlotSize;
    }
    size_t element_bytes(const uint8_t* element) const;
    // The element that slot k stands for, as `less` receives it.
    const uint8_t* element(uint16_t k, uint8_t (&copy)[kSlotSize]) const {
        std::memcpy(copy, slot(k), kSlotSize);
        if (inline_) return copy;
        uint32_t handle = 0;
        std::memcpy(&handle, copy, sizeof handle);
        return arena_.at(handle);
    }
    uint16_t random(uint16_t n);
    void take_pivot(uint16_t lo, uint16_t hi);
    void exchange(uint16_t i, uint16_t j);
    template <typename Less> void quicksort(const Less& less);
    template <typename Less>
    void partition(const Less& less, uint16_t& lo, uint16_t& hi, uint16_t (*stack)[2],
                   uint16_t& depth);

    Arena arena_;
    uint16_t element_size_ = 0;
    bool inline_ = false;
    uint16_t capacity_ = 0;
    uint16_t count_ = 0;
    uint16_t cursor_ = 0;
    uint16_t end_of_output_ = 0;
    uint16_t sorted_count_ = 0;
    uint8_t** pages_ = nullptr; // the page directory
    uint8_t* pivot_ = nullptr;
    SortResult result_ = SortResult::sort_done;
    uint32_t seed_ = 0; // never taken from a clock: the same input always gives the same order
};

// Quicksort without recursion over 16-bit slot indices; all index arithmetic wraps at 65536 as
// the indices do. The larger part is pushed and the smaller worked on, so 20 pairs suffice.
template <typename Less> void CallbackSort::quicksort(const Less& less) {
    uint16_t stack[kStackPairs][2];
    uint16_t depth = 0;
    stack[depth][0] = 0;
    stack[depth][1] = uint16_t(count_ - 1);
    ++depth;
    while (depth > 0) {
        --depth;
        uint16_t lo = stack[depth][0];
        uint16_t hi = stack[depth][1];
        do {
            partition(less, lo, hi, stack, depth);
        } while (lo < hi);
    }
}

template <typename Less>
void CallbackSort::partition(const Less& less, uint16_t& lo, uint16_t& hi, uint16_t (*stack)[2],
                             uint16_t& depth) {
    take_pivot(lo, hi);
    uint8_t copy[kSlotSize];
    uint16_t i = lo;
    uint16_t j = hi;
    do {
        while (less(element(i, copy), pivot_))
            ++i;
        while (less(pivot_, element(j, copy)))
            --j;
        if (i <= j) {
            if (i != j) exchange(i, j);
            if (i != kMaxCapacity) ++i;
            if (j != 0) --j;
        }
    } while (i <= j);
    if (uint16_t(j - lo) < uint16_t(hi - i)) {
        if (i < hi) {
            stack[depth][0] = i;
            stack[depth][1] = hi;
            ++depth;
        }
        hi = j;
    } else {
        if (lo < j) {
            stack[depth][0] = lo;
            stack[depth][1] = j;
            ++depth;
        }
        lo = i;
    }
}

} // namespace builder
