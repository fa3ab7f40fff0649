// A general in-memory sort driven by three steps of its caller: an input step that puts the
// elements, a comparison, and an output step that takes them back in sorted order. The sort owns
// the element storage and gives it all back when the run ends.
#pragma once

#include "builder/arena.h"

#include <functional>
#include <stdint.h>

namespace builder {

enum class SortResult : uint8_t { sort_done = 0, sort_no_memory = 1, sort_too_many = 2 };

class CallbackSort {
  public:
    using Step = std::function<void(CallbackSort&)>;
    // True when the element at `a` must come before the one at `b`. Inline elements are passed
    // as a copy of their slot's bytes, by-reference elements as their block; either may be the
    // pivot's copy.
    //
    // It is called often, so it is a plain reference to the caller's callable, which must
    // outlive the run (a lambda written in the call of sort_run does).
    class Less {
      public:
        template <typename F>
        Less(const F& callable)
            : callable_(&callable), call_([](const void* c, const uint8_t* a, const uint8_t* b) {
                  return (*static_cast<const F*>(c))(a, b);
              }) {}
        bool operator()(const uint8_t* a, const uint8_t* b) const { return call_(callable_, a, b); }

      private:
        const void* callable_;
        bool (*call_)(const void*, const uint8_t*, const uint8_t*);
    };

    static constexpr uint16_t kSlotsPerPage = 4096;
    static constexpr uint16_t kSlotSize = 4;
    static constexpr uint16_t kStackPairs = 20;

    // Capacity 0 counts as 65535. Element size 1 to 4 keeps elements in their slots; 0 (a
    // length-prefixed string) or above 4 copies each element into a block of its own.
    SortResult sort_run(uint16_t capacity, uint16_t element_size, const Step& input,
                        const Less& less, const Step& output);

    // For the input step: false when the element was refused; the result is then set.
    bool sort_put(const void* element);
    // For the output step: the next element in sorted order, or false when all were given.
    bool sort_get(void* element);

    uint16_t sorted_count() const { return sorted_count_; }

    // Storage for the steps' own items, given back with the run.
    Arena& arena() { return arena_; }
    const Arena& arena() const { return arena_; }

  private:
    bool allocate_storage();
    uint8_t* slot(uint16_t k) const;
    size_t element_bytes(const uint8_t* element) const;
    // The element that slot k stands for, as `less` receives it.
    const uint8_t* element(uint16_t k, uint8_t (&copy)[kSlotSize]) const;
    uint16_t random(uint16_t n);
    void quicksort();
    void partition(uint16_t& lo, uint16_t& hi, uint16_t (*stack)[2], uint16_t& depth);

    Arena arena_;
    const Less* less_ = nullptr;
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

} // namespace builder
