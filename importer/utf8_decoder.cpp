#include "importer/utf8_decoder.h"

namespace importer {

namespace {

struct SequenceShape {
    int length;         // bytes in the whole sequence, 0 for a byte that cannot start one
    char32_t lead_bits; // payload of the lead byte
    char32_t minimum;   // smallest value this length may encode (shorter forms are overlong)
};

SequenceShape shape_of(unsigned char lead) {
    if (lead < 0x80) return {1, lead, 0};
    if (lead >= 0xC2 && lead <= 0xDF) return {2, char32_t(lead & 0x1F), 0x80};
    if (lead >= 0xE0 && lead <= 0xEF) return {3, char32_t(lead & 0x0F), 0x800};
    if (lead >= 0xF0 && lead <= 0xF4) return {4, char32_t(lead & 0x07), 0x10000};
    return {0, 0, 0};
}

bool is_continuation(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

bool is_scalar_value(char32_t c) {
    return c <= 0x10FFFF && (c < 0xD800 || c > 0xDFFF);
}

// Decodes the sequence starting at `at`; gives its length, or 0 when it is not well formed.
int decode_one(std::string_view bytes, size_t at, char32_t& out) {
    const SequenceShape shape = shape_of(static_cast<unsigned char>(bytes[at]));
    if (shape.length == 0 || at + shape.length > bytes.size()) return 0;
    char32_t value = shape.lead_bits;
    for (int i = 1; i < shape.length; ++i) {
        const auto byte = static_cast<unsigned char>(bytes[at + i]);
        if (!is_continuation(byte)) return 0;
        value = (value << 6) | (byte & 0x3F);
    }
    if (value < shape.minimum || !is_scalar_value(value)) return 0;
    out = value;
    return shape.length;
}

} // namespace

std::u32string decode_utf8(std::string_view bytes) {
    std::u32string text;
    text.reserve(bytes.size());
    size_t at = 0;
    while (at < bytes.size()) {
        char32_t c = 0;
        const int length = decode_one(bytes, at, c);
        if (length == 0) {
            ++at;
            continue;
        }
        text.push_back(c);
        at += length;
    }
    return text;
}

} // namespace importer
