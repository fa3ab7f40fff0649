#include "apps/terminal/sgr_rewriter.h"

#include "apps/terminal/output_filter.h"

#include <algorithm>
#include <cstring>
#include <vector>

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

// One parameter of SGR with its colon-separated sub-parameters; an empty one is -1.
using Parameter = std::vector<long>;

std::vector<Parameter> parameters_of(const std::string& text) {
    std::vector<Parameter> out(1);
    long* value = nullptr;
    out.back().push_back(-1);
    value = &out.back().back();
    for (char c : text) {
        if (c == ';' || c == ':') {
            if (c == ';') out.emplace_back();
            out.back().push_back(-1);
            value = &out.back().back();
        } else if (c >= '0' && c <= '9') {
            *value = (*value < 0 ? 0 : *value) * 10 + (c - '0');
            if (*value > 1000000) *value = 1000000;
        }
    }
    return out;
}

long value_or_zero(long v) {
    return v < 0 ? 0 : v;
}

// A colour after 38 or 48 in the colon form: 5:n, 2:r:g:b, or 2:space:r:g:b.
std::string colon_colour(const Parameter& p) {
    if (p.size() >= 3 && value_or_zero(p[1]) == 5)
        return ";5;" + std::to_string(value_or_zero(p[2]));
    if (p.size() >= 5 && value_or_zero(p[1]) == 2) {
        size_t at = p.size() >= 6 ? 3 : 2; // past the colour space when it is there
        return ";2;" + std::to_string(value_or_zero(p[at])) + ";" +
               std::to_string(value_or_zero(p[at + 1])) + ";" +
               std::to_string(value_or_zero(p[at + 2]));
    }
    return "";
}

// The codes that are rewritten: faint, conceal and their ends, the fonts, the underline colour.
bool is_rewritten(long code) {
    return code == 2 || code == 8 || code == 22 || code == 28 || (code >= 10 && code <= 19) ||
           code == 58 || code == 59;
}

} // namespace

// The common SGR goes through as it came: numbers apart by semicolons, none of them rewritten, a
// colour's arguments (38;5;n, 38;2;r;g;b) whole. A reset among them (0, or nothing at all) ends
// faint and conceal, and the font that stands for them is set after it, unless that would take
// the sequence past the arguments the emulator holds: the rewriting splits it then.
SgrRewriter::Verdict SgrRewriter::verdict(const char* p, size_t size) const {
    bool reset = false, kind_next = false;
    int arguments = 0; // of a colour, still to come
    int count = 0;
    for (size_t i = 0;; ++i, ++count) {
        size_t start = i;
        long value = 0;
        for (; i < size && p[i] >= '0' && p[i] <= '9' && value < 1000; ++i)
            value = value * 10 + (p[i] - '0');
        if (i < size && p[i] != ';') return Verdict::rewritten;
        if (kind_next) {
            if (value != 2 && value != 5) return Verdict::rewritten;
            arguments = value == 5 ? 1 : 3;
            kind_next = false;
        } else if (arguments > 0) {
            --arguments;
        } else if (i == start && size > 0) {
            return Verdict::rewritten; // an empty one among others
        } else if (value == 0) {
            reset = true;
        } else if (is_rewritten(value)) {
            return Verdict::rewritten;
        } else if (value == 38 || value == 48) {
            kind_next = true;
        }
        if (i >= size) break;
    }
    if (kind_next || arguments > 0) return Verdict::rewritten;
    if (!reset) return Verdict::unchanged;
    return count + 1 >= OutputFilter::kMostArguments ? Verdict::rewritten : Verdict::reset;
}

void SgrRewriter::pass_reset(const char* p, size_t size) {
    faint_ = conceal_ = false;
    reset_.assign("\x1b[");
    if (size == 0)
        reset_ += '0';
    else
        reset_.append(p, size);
    reset_ += ";10m";
    sink_(reset_.data(), reset_.size());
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
        Sequence s = sequence_at(at, size_t(end - at));
        if (s.length == 0) {
            if (size_t(end - at) < kLongestHeld) {
                if (at > from) sink_(from, size_t(at - from));
                held_.assign(at, size_t(end - at));
                return;
            }
            at += 1; // too long to be one: the escape passes alone
            continue;
        }
        Verdict v = s.sgr ? verdict(at + 2, s.parameters) : Verdict::unchanged;
        if (v != Verdict::unchanged) {
            if (at > from) sink_(from, size_t(at - from));
            if (v == Verdict::reset)
                pass_reset(at + 2, s.parameters);
            else
                rewrite(std::string(at + 2, s.parameters));
            from = at + s.length;
        }
        at += s.length;
    }
    if (end > from) sink_(from, size_t(end - from));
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

void SgrRewriter::rewrite(const std::string& text) {
    std::vector<Parameter> ps = parameters_of(text);
    std::string out = "\x1b[";
    int arguments = 0; // in `out`
    bool font_changed = false;
    // A code with its own arguments stays in one sequence; a sequence ends before it would hold
    // more arguments than the emulator reads.
    auto add = [&](const std::string& s) {
        int n =
            1 + int(std::count_if(s.begin(), s.end(), [](char c) { return c == ';' || c == ':'; }));
        if (arguments > 0 && arguments + n > OutputFilter::kMostArguments) {
            out += 'm';
            sink_(out.data(), out.size());
            out.resize(2);
            arguments = 0;
        }
        if (arguments > 0) out += ';';
        out += s;
        arguments += n;
    };
    for (size_t i = 0; i < ps.size(); ++i) {
        const Parameter& p = ps[i];
        long code = value_or_zero(p[0]);
        if (code == 38 || code == 48) {
            if (p.size() > 1) {
                std::string colour = colon_colour(p);
                if (!colour.empty()) add(std::to_string(code) + colour);
                continue;
            }
            // The semicolon form: its arguments are taken along, none of them a code of its own.
            long kind = i + 1 < ps.size() ? value_or_zero(ps[i + 1][0]) : 0;
            size_t count = kind == 5 ? 2 : kind == 2 ? 4 : 0;
            if (i + count >= ps.size()) count = ps.size() - 1 - i;
            std::string s = std::to_string(code);
            for (size_t k = 1; k <= count; ++k)
                s += ";" + std::to_string(value_or_zero(ps[i + k][0]));
            add(s);
            i += count;
        } else if (code == 58) {
            if (p.size() > 1) continue;
            long kind = i + 1 < ps.size() ? value_or_zero(ps[i + 1][0]) : 0;
            i += kind == 5 ? 2 : kind == 2 ? 4 : 0;
        } else if (code == 59 || (code >= 10 && code <= 19)) {
            continue;
        } else if (code == 0 || code == 2 || code == 8 || code == 22 || code == 28) {
            if (code == 0) faint_ = conceal_ = false;
            if (code == 2) faint_ = true;
            if (code == 22) faint_ = false;
            if (code == 8) conceal_ = true;
            if (code == 28) conceal_ = false;
            if (code == 0 || code == 22) add(std::to_string(code));
            font_changed = true;
        } else {
            std::string s = std::to_string(code);
            for (size_t k = 1; k < p.size(); ++k)
                s += ":" + std::to_string(value_or_zero(p[k]));
            add(s);
        }
    }
    if (font_changed)
        add(std::to_string(10 + (faint_ ? kFaintFont : 0) + (conceal_ ? kConcealFont : 0)));
    if (arguments == 0) return; // nothing left for the emulator
    out += 'm';
    sink_(out.data(), out.size());
}

} // namespace terminal
