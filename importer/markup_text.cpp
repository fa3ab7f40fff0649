/*
 * Converts markup to plain text in one forward pass, without building a tree. The scanner looks at
 * the current character and hands comments, tags and entities to a method of their own, which
 * moves the shared position past what it used and appends any resulting text. Whatever does not
 * parse yields one literal character, and scanning resumes right behind it, so each step advances
 * and the loop ends.
 */
#include "importer/markup_text.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace importer {

namespace {

constexpr char32_t kLineBreak = U'\n';
constexpr char32_t kNoBreakSpace = 0xA0;
constexpr char32_t kReplacement = 0xFFFD; // has no CP866 form, so it is dropped later
constexpr size_t kLongestEntityName = 10;

// Elements whose start or end separates lines of text.
constexpr std::array<std::u32string_view, 22> kBlockElements = {
    U"br", U"p",  U"div", U"li", U"ul", U"ol", U"dl",         U"dt", U"dd",  U"tr", U"table",
    U"h1", U"h2", U"h3",  U"h4", U"h5", U"h6", U"blockquote", U"hr", U"pre", U"k",  U"def"};

struct NamedEntity {
    std::u32string_view name;
    char32_t value;
};

constexpr std::array<NamedEntity, 6> kNamedEntities = {{{U"amp", U'&'},
                                                        {U"lt", U'<'},
                                                        {U"gt", U'>'},
                                                        {U"quot", U'"'},
                                                        {U"apos", U'\''},
                                                        {U"nbsp", kNoBreakSpace}}};

char32_t ascii_lower(char32_t c) {
    return (c >= U'A' && c <= U'Z') ? c + (U'a' - U'A') : c;
}

bool is_letter(char32_t c) {
    return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z');
}

bool starts_tag(char32_t c) {
    return is_letter(c) || c == U'/' || c == U'!' || c == U'?';
}

bool is_name_char(char32_t c) {
    return is_letter(c) || (c >= U'0' && c <= U'9');
}

// The lower-case element name of the tag text between '<' and '>' (a leading '/' skipped).
std::u32string element_name(std::u32string_view tag) {
    size_t at = (!tag.empty() && tag[0] == U'/') ? 1 : 0;
    std::u32string name;
    for (; at < tag.size() && is_name_char(tag[at]); ++at)
        name.push_back(ascii_lower(tag[at]));
    return name;
}

bool is_block_element(std::u32string_view name) {
    return std::find(kBlockElements.begin(), kBlockElements.end(), name) != kBlockElements.end();
}

// The final test rejects digits too large for the base: 'f' is 15 in base 16 but -1 in base 10.
int digit_value(char32_t c, int base) {
    int value = -1;
    if (c >= U'0' && c <= U'9') value = int(c - U'0');
    if (c >= U'a' && c <= U'f') value = int(c - U'a') + 10;
    if (c >= U'A' && c <= U'F') value = int(c - U'A') + 10;
    return value < base ? value : -1;
}

// The character of a numeric entity body ("#233" or "#xE9"); kReplacement when out of range.
bool numeric_entity(std::u32string_view body, char32_t& out) {
    const bool hex = body.size() > 1 && (body[1] == U'x' || body[1] == U'X');
    const int base = hex ? 16 : 10;
    const std::u32string_view digits = body.substr(hex ? 2 : 1);
    // "&#;" and "&#x;" have no digits; returning false leaves them in the text as written.
    if (digits.empty()) return false;
    std::uint32_t value = 0;
    for (const char32_t c : digits) {
        const int digit = digit_value(c, base);
        if (digit < 0) return false;
        // The cap sits one above the last code point, so a number that is too large stays invalid
        // whatever digits follow. Before the cap the product is at most 0x110000 * 16 + 15, which
        // fits 32 bits.
        value = std::min<std::uint32_t>(value * base + digit, 0x110000);
    }
    // Zero and the surrogates D800 to DFFF are no characters. They still count as decoded, so the
    // entity is consumed and replaced.
    const bool valid = value != 0 && value < 0x110000 && (value < 0xD800 || value > 0xDFFF);
    out = valid ? char32_t(value) : kReplacement;
    return true;
}

// Decodes the entity body between '&' and ';'; false when it is not one we know.
bool decode_entity(std::u32string_view body, char32_t& out) {
    if (!body.empty() && body[0] == U'#') return numeric_entity(body, out);
    // Names are compared exactly, case included: "&AMP;" is not decoded.
    for (const NamedEntity& entity : kNamedEntities) {
        if (entity.name == body) {
            out = entity.value;
            return true;
        }
    }
    return false;
}

class MarkupScanner {
  public:
    explicit MarkupScanner(std::u32string_view markup) : markup_(markup) {}

    std::u32string run() {
        while (at_ < markup_.size()) {
            // Comments must be tested before tags: '!' also starts a tag, which would end at the
            // first '>' inside the comment.
            if (starts_with(U"<!--"))
                skip_comment();
            else if (markup_[at_] == U'<')
                take_tag();
            else if (markup_[at_] == U'&')
                take_entity();
            else
                text_.push_back(markup_[at_++]);
        }
        // Moves the text out, so a scanner is good for one run.
        return std::move(text_);
    }

  private:
    bool starts_with(std::u32string_view prefix) const {
        return markup_.substr(at_, prefix.size()) == prefix;
    }

    void skip_comment() {
        // The search starts behind the opening "<!--", so its own dashes cannot close it. An
        // unclosed comment swallows the rest of the markup.
        const size_t end = markup_.find(U"-->", at_ + 4);
        at_ = end == std::u32string_view::npos ? markup_.size() : end + 3;
    }

    // A tag starts with '<' and a letter, '/', '!' or '?', and ends at the first '>' outside a
    // quoted attribute value; anything else is text.
    void take_tag() {
        const size_t end = tag_end();
        if (end == std::u32string_view::npos) {
            text_.push_back(markup_[at_++]);
            return;
        }
        // Start and end tags both add a break: "<p>a</p>" becomes a line break, "a" and another
        // line break. Other tags vanish without leaving a space.
        if (is_block_element(element_name(markup_.substr(at_ + 1, end - at_ - 1)))) {
            text_.push_back(kLineBreak);
        }
        at_ = end + 1;
    }

    size_t tag_end() const {
        const size_t first = at_ + 1;
        // The size test has to come first, as a '<' may be the last character.
        if (first == markup_.size() || !starts_tag(markup_[first]))
            return std::u32string_view::npos;
        char32_t quote = 0;
        for (size_t i = first; i < markup_.size(); ++i) {
            const char32_t c = markup_[i];
            // Inside quotes only the same quote character ends the value, so in <a title="x>y">
            // the first '>' is passed over. A quote left open hides every later '>', and the '<'
            // then becomes text.
            if (quote != 0) {
                if (c == quote) quote = 0;
            } else if (c == U'"' || c == U'\'') {
                quote = c;
            } else if (c == U'>') {
                return i;
            }
        }
        return std::u32string_view::npos;
    }

    void take_entity() {
        const size_t end = markup_.find(U';', at_ + 1);
        char32_t value = 0;
        // The length limit keeps a bare '&' from pairing with a semicolon far off in the text.
        if (end != std::u32string_view::npos && end - at_ - 1 <= kLongestEntityName &&
            decode_entity(markup_.substr(at_ + 1, end - at_ - 1), value)) {
            // The decoded character goes straight to the output and is not scanned again:
            // "&lt;b&gt;" gives the text "<b>", and "&amp;lt;" gives "&lt;".
            text_.push_back(value);
            at_ = end + 1;
            return;
        }
        text_.push_back(markup_[at_++]);
    }

    std::u32string_view markup_;
    size_t at_ = 0;
    std::u32string text_;
};

} // namespace

std::u32string markup_to_text(std::u32string_view markup) {
    return MarkupScanner(markup).run();
}

} // namespace importer
