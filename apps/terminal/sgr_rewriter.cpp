#include "apps/terminal/sgr_rewriter.h"

#include "apps/terminal/output_filter.h"

#include <algorithm>
#include <charconv>
#include <cstring>

namespace terminal {

namespace {

constexpr char kEscape = '\x1b';
// A control sequence longer than this is no SGR worth holding: it passes as it came.
constexpr size_t kLongestHeld = 256;

bool is_parameter(char c) {
    return c >= 0x30 && c <= 0x3F;
}
bool is_intermediate(char c) {
    return c >= 0x20 && c <= 0x2F;
}
bool is_final(char c) {
    return c >= 0x40 && c <= 0x7E;
}

long value_or_zero(long v) {
    return v < 0 ? 0 : v;
}

// A colour after 38 or 48 in the colon form (5:n, 2:r:g:b, or 2:space:r:g:b) in the semicolon
// form, `code` first, into `out`; gives the count of numbers, 0 when it is no colour.
size_t colon_colour(SgrRewriter::Parameter p, long code, long* out) {
    out[0] = code;
    if (p.size >= 3 && value_or_zero(p[1]) == 5) {
        out[1] = 5;
        out[2] = p[2];
        return 3;
    }
    if (p.size >= 5 && value_or_zero(p[1]) == 2) {
        size_t at = p.size >= 6 ? 3 : 2; // past the colour space when it is there
        out[1] = 2;
        std::copy(p.values + at, p.values + at + 3, out + 2);
        return 5;
    }
    return 0;
}

void append_number(std::string& out, long value) {
    char digits[24];
    char* end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    out.append(digits, end);
}

} // namespace

// The common SGR goes through as it came: numbers apart by semicolons, none of them rewritten, a
// colour's arguments (38;5;n, 38;2;r;g;b) whole. A reset among them (0, or nothing at all) ends
// faint and conceal, and the font that stands for them is set after it, unless that would take
// the sequence past the arguments the emulator holds: the rewriting splits it then.
// The parameters at `p` are read up to the first byte before `end` that is neither a digit nor a
// semicolon, where `stop` is left; it is left null when the verdict came before it (rewritten).
SgrRewriter::Verdict SgrRewriter::verdict(const char* p, const char* end, const char*& stop) const {
    bool reset = false, kind_next = false, empty = false;
    int arguments = 0; // of a colour, still to come
    int count = 0;
    stop = nullptr;
    for (const char* at = p;; ++at, ++count) {
        const char* start = at;
        long value = 0;
        for (; at < end && *at >= '0' && *at <= '9' && value < 1000; ++at)
            value = value * 10 + (*at - '0');
        if (at < end && *at >= '0' && *at <= '9') return Verdict::rewritten; // too large
        if (kind_next) {
            if (value != 2 && value != 5) return Verdict::rewritten;
            arguments = value == 5 ? 1 : 3;
            kind_next = false;
        } else if (arguments > 0) {
            --arguments;
        } else if (at == start) {
            empty = reset = true;
        } else if (value == 0) {
            reset = true;
        } else if (rewrites(value)) {
            return Verdict::rewritten;
        } else if (value == 38 || value == 48) {
            kind_next = true;
        }
        if (at >= end || *at != ';') {
            stop = at;
            break;
        }
    }
    if (empty && stop > p) return Verdict::rewritten; // an empty one among others
    if (kind_next || arguments > 0) return Verdict::rewritten;
    if (!reset) return Verdict::unchanged;
    return count + 1 >= OutputFilter::kMostArguments ? Verdict::rewritten : Verdict::reset;
}

SgrRewriter::Verdict SgrRewriter::verdict(const char* p, size_t size) const {
    const char* stop;
    Verdict v = verdict(p, p + size, stop);
    return stop == p + size ? v : Verdict::rewritten;
}

void SgrRewriter::pass_reset(const char* p, size_t size) {
    faint_ = conceal_ = false;
    gathered_ += "\x1b[";
    if (size == 0)
        gathered_ += '0';
    else
        gathered_.append(p, size);
    gathered_ += ";10m";
}

void SgrRewriter::write(const char* bytes, size_t size) {
    if (!held_.empty()) {
        // The held start of a sequence goes on with these bytes: rare enough for a copy.
        std::string joined = held_;
        joined.append(bytes, size);
        held_.clear();
        pass(joined.data(), joined.size());
        return;
    }
    pass(bytes, size);
}

// What passes as it came (text, sequences other than SGR, the common SGR) goes on in one piece
// with the text around it; only a rewritten SGR cuts it.
void SgrRewriter::pass(const char* bytes, size_t size) {
    const char* end = bytes + size;
    const char* from = bytes;
    const char* at = bytes;
    while ((at = static_cast<const char*>(std::memchr(at, kEscape, size_t(end - at))))) {
        if (at + 1 < end && at[1] != '[') {
            at += 1;
            continue;
        }
        if (!(at = take_sequence(at, end, from))) return;
    }
    flush(from, size_t(end - from));
}

void SgrRewriter::write(const char* bytes, size_t size, const std::vector<uint32_t>& sgrs) {
    if (!held_.empty()) {
        write(bytes, size);
        return;
    }
    const char* end = bytes + size;
    const char* from = bytes;
    for (uint32_t at : sgrs)
        if (!take_sequence(bytes + at, end, from)) return;
    flush(from, size_t(end - from));
}

const char* SgrRewriter::take_sequence(const char* at, const char* end, const char*& from) {
    // The common SGR is judged in the scan that finds its end; anything else looked at again.
    const char* stop = nullptr;
    Verdict v = at + 2 < end ? verdict(at + 2, end, stop) : Verdict::rewritten;
    Sequence s;
    if (at + 2 < end && stop && stop < end && *stop == 'm') {
        s = {size_t(stop + 1 - at), size_t(stop - at - 2), true};
    } else {
        s = sequence_at(at, size_t(end - at));
        if (s.length == 0) {
            if (size_t(end - at) < kLongestHeld) {
                held_.assign(at, size_t(end - at));
                flush(from, size_t(at - from));
                return nullptr;
            }
            return at + 1; // too long to be one: the escape passes alone
        }
        v = s.sgr ? verdict(at + 2, s.parameters) : Verdict::unchanged;
    }
    if (v != Verdict::unchanged) {
        emit(from, size_t(at - from));
        if (v == Verdict::reset)
            pass_reset(at + 2, s.parameters);
        else
            rewrite(at + 2, s.parameters);
        from = at + s.length;
    }
    return at + s.length;
}

void SgrRewriter::flush(const char* bytes, size_t size) {
    if (gathered_.empty()) {
        if (size > 0) sink_(bytes, size);
        return;
    }
    gathered_.append(bytes, size);
    sink_(gathered_.data(), gathered_.size());
    gathered_.clear();
}

// A sequence broken off by a byte that is no part of one passes up to that byte: the emulator
// makes of it what it makes.
SgrRewriter::Sequence SgrRewriter::sequence_at(const char* bytes, size_t size) {
    if (size < 2) return {};
    size_t i = 2;
    while (i < size && is_parameter(bytes[i]))
        ++i;
    size_t parameters_end = i;
    while (i < size && is_intermediate(bytes[i]))
        ++i;
    if (i >= size) return {};
    if (!is_final(bytes[i])) return {i, 0, false};
    bool sgr = bytes[i] == 'm' && i == parameters_end &&
               (parameters_end == 2 || (bytes[2] >= '0' && bytes[2] <= ';'));
    return {i + 1, parameters_end - 2, sgr};
}

void SgrRewriter::parse(const char* text, size_t size) {
    values_.assign(1, -1);
    starts_.assign(1, 0);
    for (size_t i = 0; i < size; ++i) {
        char c = text[i];
        if (c == ';' || c == ':') {
            if (c == ';') starts_.push_back(values_.size());
            values_.push_back(-1);
        } else if (c >= '0' && c <= '9') {
            long& v = values_.back();
            v = value_or_zero(v) * 10 + (c - '0');
            if (v > 1000000) v = 1000000;
        }
    }
    starts_.push_back(values_.size());
}

SgrRewriter::Parameter SgrRewriter::parameter(size_t i) const {
    return {values_.data() + starts_[i], starts_[i + 1] - starts_[i]};
}

// A code with its own arguments stays in one sequence; a sequence ends before it would hold more
// arguments than the emulator reads.
void SgrRewriter::add(const long* values, size_t count, char separator) {
    if (arguments_ > 0 && arguments_ + int(count) > OutputFilter::kMostArguments) {
        out_ += 'm';
        emit(out_.data(), out_.size());
        out_.resize(2);
        arguments_ = 0;
    }
    for (size_t k = 0; k < count; ++k) {
        if (k > 0 || arguments_ > 0) out_ += k > 0 ? separator : ';';
        append_number(out_, value_or_zero(values[k]));
    }
    arguments_ += int(count);
}

// Into buffers kept from one SGR to the next: nothing is allocated once they have grown.
void SgrRewriter::rewrite(const char* text, size_t size) {
    parse(text, size);
    size_t count = starts_.size() - 1;
    out_.assign("\x1b[");
    arguments_ = 0;
    bool font_changed = false;
    long colour[5];
    for (size_t i = 0; i < count; ++i) {
        Parameter p = parameter(i);
        long code = value_or_zero(p[0]);
        if (code == 38 || code == 48) {
            if (p.size > 1) {
                size_t n = colon_colour(p, code, colour);
                if (n > 0) add(colour, n, ';');
                continue;
            }
            // The semicolon form: its arguments are taken along, none of them a code of its own.
            long kind = i + 1 < count ? value_or_zero(parameter(i + 1)[0]) : 0;
            size_t taken = kind == 5 ? 2 : kind == 2 ? 4 : 0;
            if (i + taken >= count) taken = count - 1 - i;
            colour[0] = code;
            for (size_t k = 1; k <= taken; ++k)
                colour[k] = parameter(i + k)[0];
            add(colour, 1 + taken, ';');
            i += taken;
        } else if (code == 58) {
            if (p.size > 1) continue;
            long kind = i + 1 < count ? value_or_zero(parameter(i + 1)[0]) : 0;
            i += kind == 5 ? 2 : kind == 2 ? 4 : 0;
        } else if (code == 59 || (code >= 10 && code <= 19)) {
            continue;
        } else if (code == 0 || code == 2 || code == 8 || code == 22 || code == 28) {
            if (code == 0) faint_ = conceal_ = false;
            if (code == 2) faint_ = true;
            if (code == 22) faint_ = false;
            if (code == 8) conceal_ = true;
            if (code == 28) conceal_ = false;
            if (code == 0 || code == 22) add(&code, 1, ';');
            font_changed = true;
        } else {
            add(p.values, p.size, ':');
        }
    }
    long font = 10 + (faint_ ? kFaintFont : 0) + (conceal_ ? kConcealFont : 0);
    if (font_changed) add(&font, 1, ';');
    if (arguments_ == 0) return; // nothing left for the emulator
    out_ += 'm';
    emit(out_.data(), out_.size());
}

} // namespace terminal
