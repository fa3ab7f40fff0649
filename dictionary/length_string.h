// A string of single-byte CP866 characters behind one length byte, in a buffer of fixed capacity.
// The layout (length byte, then the characters) is the one used inside dictionary files, so a
// LengthString can stand as a field of a file record.
#pragma once

#include <stddef.h>
#include <stdint.h>

namespace dictionary {

template <size_t Capacity> class LengthString {
    static_assert(Capacity >= 1 && Capacity <= 255, "the length byte holds at most 255");

  public:
    static constexpr size_t capacity = Capacity;

    constexpr LengthString() : length_(0), chars_{} {}

    // A length byte read from a damaged file may exceed the capacity; no reader goes past it.
    constexpr size_t length() const { return length_ > Capacity ? Capacity : length_; }
    constexpr bool empty() const { return length_ == 0; }
    constexpr const uint8_t* data() const { return chars_; }
    constexpr uint8_t* data() { return chars_; }
    constexpr uint8_t operator[](size_t i) const { return chars_[i]; }
    constexpr uint8_t& operator[](size_t i) { return chars_[i]; }

    // Takes the first `count` bytes, or as many as fit.
    constexpr void assign(const uint8_t* bytes, size_t count) {
        if (count > Capacity) count = Capacity;
        for (size_t i = 0; i < count; ++i)
            chars_[i] = bytes[i];
        length_ = uint8_t(count);
    }
    constexpr void assign(const char* text) {
        size_t count = 0;
        while (text[count] != 0)
            ++count;
        assign(reinterpret_cast<const uint8_t*>(text), count);
    }
    template <size_t Other> constexpr void assign(const LengthString<Other>& other) {
        assign(other.data(), other.length());
    }

    // Appends one byte when there is room; gives false when the string is full.
    constexpr bool push_back(uint8_t byte) {
        if (length() >= Capacity) return false;
        chars_[length()] = byte;
        length_ = uint8_t(length() + 1);
        return true;
    }

    // Sets the length directly; values above the capacity are cut to it. The characters behind
    // the old length keep whatever they held.
    constexpr void set_length(size_t count) {
        length_ = uint8_t(count > Capacity ? Capacity : count);
    }

    template <size_t Other> constexpr bool operator==(const LengthString<Other>& other) const {
        if (length() != other.length()) return false;
        for (size_t i = 0; i < length(); ++i)
            if (chars_[i] != other[i]) return false;
        return true;
    }

  private:
    uint8_t length_;
    uint8_t chars_[Capacity];
};

} // namespace dictionary
