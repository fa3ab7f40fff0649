#include "apps/terminal/output_filter.h"

#include "apps/terminal/combining_marks.h"
#include "apps/terminal/screen_charset.h"
#include "apps/terminal/sgr_rewriter.h"
#include "apps/terminal/utf8_bytes.h"

#include <algorithm>
#include <string_view>

namespace terminal {

namespace {

constexpr uint8_t kEscape = 0x1B;
constexpr uint8_t kCancel = 0x18, kSubstitute = 0x1A;
constexpr uint8_t kBell = 0x07;
constexpr uint8_t kShiftOut = 0x0E, kShiftIn = 0x0F;
constexpr uint8_t kDelete = 0x7F;
constexpr uint32_t kFirstC1 = 0x80, kLastC1 = 0x9F;
constexpr char kReplacement[] = "\xef\xbf\xbd"; // U+FFFD
// The character sets the emulator knows: DEC line drawing, British, ASCII.
constexpr char kKnownCharsets[] = "0AB";
constexpr char kDesignators[] = "()*+"; // G0 to G3
// The intermediates that designate a set (of 94 or 96 characters), and the finals of the shifts
// (single shifts, and locking ones into GL and GR).
constexpr std::string_view kAnyDesignator = "()*+-./";
constexpr std::string_view kShifts = "NOno|}~";
// DECCOLM's clearing: margins reset, screen erased, cursor home.
constexpr char kColumnModeClear[] = "\x1b[r\x1b[2J\x1b[H";
constexpr char kSaveCursor[] = "\x1b"
                               "7";
constexpr char kRestoreCursor[] = "\x1b"
                                  "8";
constexpr long kDeccolm = 3;
constexpr long kMarginsMode = 69; // DECLRMM
constexpr long kSaveCursorMode = 1048, kAlternateWithCursor = 1049;

bool is_control(uint8_t c) {
    return c < 0x20 || c == kDelete;
}

// A character of two bytes that is neither a C1 control nor a combining mark (Latin, Greek,
// Cyrillic): the bulk of the text besides ASCII, taken without a look into the table.
bool plain_two_bytes(uint8_t lead, uint8_t next) {
    if (lead < 0xC2 || lead > 0xDF || (next & 0xC0) != 0x80) return false;
    uint32_t c = uint32_t(lead & 0x1F) << 6 | (next & 0x3F);
    return (c >= 0xA0 && c < 0x300) || (c >= 0x370 && c < 0x483) || (c >= 0x48A && c < 0x591);
}

uint32_t decode(const uint8_t* b, size_t length) {
    if (length == 1) return b[0];
    uint32_t c = b[0] & (0x7F >> length);
    for (size_t i = 1; i < length; ++i)
        c = c << 6 | (b[i] & 0x3F);
    return c;
}

// The DCS strings the emulator takes: the status requests (DECRQSS) it answers. It fails on the
// others (libvterm 0.1.4 formats its reply to them with a wrong argument).
bool answered_request(const std::string& dcs) {
    return dcs == "$qm" || dcs == "$qr" || dcs == "$qs" || dcs == "$q q" || dcs == "$q\"q";
}

} // namespace

void OutputFilter::write(const char* bytes, size_t size) {
    input_ = reinterpret_cast<const uint8_t*>(bytes);
    from_ = 0;
    in_this_write_ = false;
    // A sequence held from the write before passes rebuilt, not among the bytes that pass as they
    // came; they are judged from the first cut on.
    slow_from_ = state_ == State::ground || state_ == State::character ? kNowhere : 0;
    sgrs_.clear();
    size_t at = 0;
    while (at < size) {
        switch (state_) {
        case State::ground:
            at = ground(at, size);
            break;
        case State::character:
            at = character_byte(at);
            break;
        case State::escape:
            at = escape_byte(at);
            break;
        case State::csi:
            at = csi_byte(at, size);
            break;
        case State::string:
        case State::string_escape:
            at = string_byte(at);
            break;
        case State::ignored:
        case State::ignored_escape:
            at = ignored_byte(at);
            break;
        }
    }
    // A sequence begun here is held (as its parts) until it ends; what came before it passes.
    if (state_ == State::ground)
        cut(size, size);
    else if (state_ != State::character && in_this_write_)
        cut(start_, size);
}

void OutputFilter::cut(size_t at, size_t to) {
    if (at > from_) {
        if (at <= slow_from_) {
            for (uint32_t& sgr : sgrs_)
                sgr -= uint32_t(from_);
            piece_sgrs_ = &sgrs_;
        }
        sink_(reinterpret_cast<const char*>(input_ + from_), at - from_);
        piece_sgrs_ = nullptr;
    }
    sgrs_.clear();
    slow_from_ = state_ == State::ground ? kNowhere : to;
    from_ = to;
}

size_t OutputFilter::ground(size_t at, size_t size) {
    const uint8_t* b = input_;
    // The last character of plain text passed here, kept for REP when the plain text ends.
    size_t glyph = size, glyph_length = 0;
    auto keep_glyph = [&] {
        if (glyph < size) set_glyph(b + glyph, glyph_length);
        glyph = size;
    };
    while (at < size) {
        uint8_t c = b[at];
        if (c >= 0x20 && c < kDelete) {
            while (at < size && b[at] >= 0x20 && b[at] < kDelete)
                ++at;
            glyph = at - 1;
            glyph_length = 1;
            continue;
        }
        if (at + 1 < size && plain_two_bytes(c, b[at + 1])) {
            glyph = at;
            glyph_length = 2;
            at += 2;
            continue;
        }
        keep_glyph();
        if (c == kEscape) {
            bool passes = false;
            if (size_t end = common_csi_end(at, size, passes)) {
                if (b[end - 1] != 'm')
                    may_combine_ = false; // after an SGR a mark still goes on
                else if (!passes)
                    sgrs_.push_back(uint32_t(at));
                at = end;
                continue;
            }
            begin_sequence(at);
            return at + 1;
        }
        if (is_control(c)) {
            note_control(c);
            ++at;
        } else {
            at = text_character(at, size);
            if (state_ != State::ground) return at;
        }
    }
    keep_glyph();
    return at;
}

// The bulk of the sequences (SGR, cursor moves, erases) passes as it came, and is read here in
// one scan instead of byte by byte through the states: a CSI whole in this write, of numbers apart
// by ';' or ':' within the bounds, with no leader or intermediate, whose final byte asks nothing
// of the filter.
size_t OutputFilter::common_csi_end(size_t at, size_t size, bool& passes) const {
    const uint8_t* b = input_;
    if (at + 2 >= size || b[at + 1] != '[') return 0;
    int count = 1;
    long value = 0;
    bool digits = false;
    SgrRewriter::Judgement sgr;
    for (size_t i = at + 2; i < size; ++i) {
        uint8_t c = b[i];
        if (c >= '0' && c <= '9') {
            value = value * 10 + (c - '0');
            digits = true;
            if (value > kLargestArgument) return 0;
        } else if (c == ';' || c == ':') {
            if (++count > kMostArguments) return 0;
            sgr.argument(value, !digits);
            if (c == ':') sgr.colon();
            value = 0;
            digits = false;
        } else if (c >= 0x40 && c < kDelete) {
            sgr.argument(value, !digits);
            passes = sgr.passes();
            return c == 'b' || c == 's' || c == 'u' ? 0 : i + 1; // REP and cursor saves: done here
        } else {
            return 0;
        }
    }
    return 0;
}

void OutputFilter::note_control(uint8_t c) {
    if (c == kShiftOut) charsets_.left = 1;
    if (c == kShiftIn) charsets_.left = 0;
    if (c == kShiftOut || c == kShiftIn) charsets_chosen_ = true;
    may_combine_ = false;
}

void OutputFilter::replacement_character() {
    emit(kReplacement, sizeof kReplacement - 1);
    set_glyph(reinterpret_cast<const uint8_t*>(kReplacement), sizeof kReplacement - 1);
}

void OutputFilter::set_glyph(const uint8_t* bytes, size_t length) {
    std::copy(bytes, bytes + length, glyph_);
    glyph_length_ = length;
    marks_ = 0;
    may_combine_ = true;
}

size_t OutputFilter::text_character(size_t at, size_t size) {
    const uint8_t* b = input_ + at;
    size_t length = utf8_length(b[0]);
    size_t have = std::min(length, size - at);
    bool valid = length > 0 && (have < 2 || valid_second(b[0], b[1]));
    for (size_t i = 2; valid && i < have; ++i)
        valid = (b[i] & 0xC0) == 0x80;
    if (!valid) {
        cut(at, at + 1);
        replacement_character();
        return at + 1;
    }
    if (have < length) {
        cut(at, size);
        std::copy(b, b + have, held_);
        held_length_ = have;
        held_needed_ = length;
        state_ = State::character;
        return size;
    }
    if (!take_character(b, length)) cut(at, at + length);
    return at + length;
}

bool OutputFilter::take_character(const uint8_t* bytes, size_t length) {
    uint32_t c = decode(bytes, length);
    if (c >= kFirstC1 && c <= kLastC1) return false;
    if (!is_combining_mark(c)) {
        set_glyph(bytes, length);
        return true;
    }
    if (!may_combine_ || marks_ >= kMostMarks) return false;
    std::copy(bytes, bytes + length, glyph_ + glyph_length_);
    glyph_length_ += length;
    ++marks_;
    return true;
}

size_t OutputFilter::character_byte(size_t at) {
    uint8_t c = input_[at];
    bool valid = held_length_ == 1 ? valid_second(held_[0], c) : (c & 0xC0) == 0x80;
    state_ = State::ground;
    if (!valid) {
        from_ = at; // read again as what it is
        replacement_character();
        return at;
    }
    held_[held_length_++] = c;
    from_ = at + 1;
    if (held_length_ < held_needed_) {
        state_ = State::character;
    } else if (take_character(held_, held_length_)) {
        emit(reinterpret_cast<const char*>(held_), held_length_);
    }
    return at + 1;
}

void OutputFilter::begin_sequence(size_t at) {
    slow_from_ = std::min(slow_from_, at);
    state_ = State::escape;
    start_ = at;
    in_this_write_ = true;
    changed_ = false;
    bad_ = false;
    csi_ = false;
    intermediate_count_ = 0;
}

void OutputFilter::control_inside(size_t at) {
    uint8_t c = input_[at];
    cut(sequence_start(), at + 1);
    emit(reinterpret_cast<const char*>(&c), 1);
    note_control(c);
    changed_ = true;
}

// The bytes that end every sequence: ESC begins another, CAN and SUB cancel it; false when `at`
// holds none of them.
bool OutputFilter::broken_off(size_t at) {
    uint8_t c = input_[at];
    if (c == kEscape) {
        cut(sequence_start(), at);
        begin_sequence(at);
        return true;
    }
    if (c == kCancel || c == kSubstitute) {
        cut(sequence_start(), at); // the CAN itself passes: the emulator takes it for nothing
        state_ = State::ground;
        return true;
    }
    return false;
}

size_t OutputFilter::escape_byte(size_t at) {
    uint8_t c = input_[at];
    if (broken_off(at)) return c == kEscape ? at + 1 : at;
    if (c == kDelete) {
        changed_ = true;
        return at + 1;
    }
    if (is_control(c)) {
        control_inside(at);
        return at + 1;
    }
    // As libvterm reads them: '[', ']' and 'P' begin a CSI, an OSC and a DCS whatever
    // intermediates came before them.
    if ((intermediate_count_ == 0 || c == ']' || c == 'P') && begins_string(c)) {
        cut(sequence_start(), sequence_start());
        return at + 1;
    }
    if (c == '[') {
        intermediate_count_ = 0;
        state_ = State::csi;
        csi_ = true;
        leader_ = 0;
        argument_count_ = 1;
        arguments_[0] = -1;
        sub_[0] = false;
        digits_ = false;
        return at + 1;
    }
    if (c >= 0x20 && c <= 0x2F) {
        if (intermediate_count_ < 2)
            intermediates_[intermediate_count_++] = char(c);
        else
            bad_ = true;
        return at + 1;
    }
    if (c >= 0x30 && c < kDelete) {
        end_escape(at, c);
        return at + 1;
    }
    // Not a sequence (a byte of a character after ESC): the ESC is dropped, the byte read again.
    cut(sequence_start(), at);
    state_ = State::ground;
    return at;
}

bool OutputFilter::begins_string(uint8_t c) {
    if (c == ']' || c == 'P') {
        state_ = State::string;
        string_kind_ = char(c);
        string_.clear();
        overlong_ = false;
        return true;
    }
    if (c == '_' || c == '^' || c == 'X') {
        state_ = State::ignored;
        return true;
    }
    return false;
}

void OutputFilter::end_escape(size_t at, uint8_t final) {
    state_ = State::ground;
    may_combine_ = false;
    if (bad_) {
        drop_sequence(at);
        return;
    }
    if (intermediate_count_ > 0 ? kAnyDesignator.find(intermediates_[0]) != std::string_view::npos
                                : kShifts.find(char(final)) != std::string_view::npos)
        charsets_chosen_ = true;
    std::string after;
    if (intermediate_count_ == 1) {
        const char* designator = std::char_traits<char>::find(kDesignators, 4, intermediates_[0]);
        if (designator && std::char_traits<char>::find(kKnownCharsets, 3, char(final)))
            charsets_.designated[designator - kDesignators] = char(final);
    } else if (intermediate_count_ == 0) {
        switch (final) {
        case '7':
            saved_ = charsets_;
            break;
        case '8':
            after = charset_changes(charsets_, saved_);
            charsets_ = saved_;
            restored_ = true;
            break;
        case 'c':
            reset();
            break;
        case 'n':
        case 'o':
            charsets_.left = uint8_t(final == 'n' ? 2 : 3);
            break;
        case '~':
        case '}':
        case '|':
            charsets_.right = uint8_t(final == '~' ? 1 : final == '}' ? 2 : 3);
            break;
        default:
            break;
        }
    }
    finish(at, final, after);
    tell_restored();
}

size_t OutputFilter::csi_byte(size_t at, size_t size) {
    uint8_t c = input_[at];
    if (broken_off(at)) return c == kEscape ? at + 1 : at;
    if (c == kDelete) {
        changed_ = true;
        return at + 1;
    }
    if (is_control(c)) {
        control_inside(at);
        return at + 1;
    }
    if (c >= 0x40 && c < kDelete) {
        end_csi(at, c);
        return at + 1;
    }
    if (c >= 0x80) {
        // A character, not a part of a sequence: the sequence is dropped, the byte read again.
        cut(sequence_start(), at);
        state_ = State::ground;
        return at;
    }
    if (c >= 0x20 && c <= 0x2F) {
        if (intermediate_count_ < 2)
            intermediates_[intermediate_count_++] = char(c);
        else
            bad_ = true;
    } else if (intermediate_count_ > 0) {
        bad_ = true; // an argument after an intermediate
    } else if (c >= '<') {
        if (leader_ || digits_) bad_ = true;
        leader_ = char(c);
    } else {
        return arguments(at, size);
    }
    return at + 1;
}

// The arguments' bytes, the bulk of a sequence, taken in one go: each number's digits in a loop of
// their own.
size_t OutputFilter::arguments(size_t at, size_t size) {
    digits_ = true;
    while (at < size) {
        uint8_t c = input_[at];
        if (c == ';' || c == ':') {
            separator(c);
            ++at;
            continue;
        }
        size_t from = at;
        while (at < size && input_[at] >= '0' && input_[at] <= '9')
            ++at;
        if (at == from) break;
        if (argument_count_ <= kMostArguments) add_digits(from, at); // beyond the bound: dropped
    }
    return at;
}

void OutputFilter::add_digits(size_t from, size_t to) {
    long& a = arguments_[argument_count_ - 1];
    long value = std::max(a, 0L);
    for (size_t i = from; i < to; ++i) {
        value = value * 10 + (input_[i] - '0');
        if (value > kLargestArgument) {
            value = kLargestArgument;
            changed_ = true;
        }
    }
    a = value;
}

void OutputFilter::separator(uint8_t c) {
    if (argument_count_ > kMostArguments) return; // beyond the bound: dropped
    if (argument_count_ == kMostArguments) {
        ++argument_count_;
        changed_ = true;
        return;
    }
    sub_[argument_count_ - 1] = c == ':';
    arguments_[argument_count_] = -1;
    sub_[argument_count_] = false;
    ++argument_count_;
}

void OutputFilter::end_csi(size_t at, uint8_t final) {
    state_ = State::ground;
    argument_count_ = std::min(argument_count_, kMostArguments);
    if (bad_) {
        may_combine_ = false;
        drop_sequence(at);
        return;
    }
    bool plain = leader_ == 0 && intermediate_count_ == 0;
    if (plain && final == 'm') { // SGR: the cursor stays, a mark still goes on the character
        finish(at, final, {});
        return;
    }
    if (plain && final == 'b') {
        drop_sequence(at);
        repeat(arguments_[0]);
        return;
    }
    may_combine_ = false;
    std::string after;
    if (plain && final == 's' && !margins_mode_) {
        saved_ = charsets_;
        replace_sequence(at, kSaveCursor);
        return;
    }
    if (plain && final == 'u') {
        replace_sequence(at, kRestoreCursor + charset_changes(charsets_, saved_));
        charsets_ = saved_;
        restored_ = true;
        tell_restored();
        return;
    }
    if (leader_ == 0 && intermediate_count_ == 1 && intermediates_[0] == '!' && final == 'p') {
        reset(); // DECSTR: the emulator resets the character sets as well
    } else if (leader_ == '?' && intermediate_count_ == 0 && (final == 'h' || final == 'l')) {
        after = private_modes(final == 'h');
    }
    finish(at, final, after);
    tell_restored();
}

void OutputFilter::tell_restored() {
    if (restored_ && cursor_restored_) cursor_restored_();
    restored_ = false;
}

std::string OutputFilter::private_modes(bool set) {
    std::string after;
    for (int i = 0; i < argument_count_; ++i) {
        long mode = arguments_[i];
        if (mode == kDeccolm) after += kColumnModeClear;
        if (mode == kMarginsMode) margins_mode_ = set;
        if (mode == kSaveCursorMode || mode == kAlternateWithCursor) {
            if (set) {
                saved_ = charsets_;
            } else {
                after += charset_changes(charsets_, saved_);
                charsets_ = saved_;
                restored_ = true;
            }
        }
    }
    return after;
}

size_t OutputFilter::string_byte(size_t at) {
    uint8_t c = input_[at];
    if (state_ == State::string_escape) {
        if (c == '\\') {
            end_string(at);
            return at + 1;
        }
        abandon_string(at);
        return at;
    }
    if (c == kEscape) {
        state_ = State::string_escape;
    } else if (c == kCancel || c == kSubstitute) {
        state_ = State::ground;
        from_ = at;
        return at;
    } else if (c == kBell) {
        end_string(at);
    } else if (!is_control(c) && !overlong_) {
        overlong_ = string_.size() >= kLongestString;
        if (overlong_)
            string_.clear();
        else
            string_ += char(c);
    }
    return at + 1;
}

void OutputFilter::end_string(size_t at) {
    state_ = State::ground;
    may_combine_ = false;
    from_ = at + 1;
    if (overlong_ || (string_kind_ == 'P' && !answered_request(string_))) return; // swallowed
    std::string whole = "\x1b";
    whole += string_kind_;
    whole += string_;
    whole += "\x1b\\";
    emit(whole);
}

// An ESC inside a string that is no ST: the string is dropped, and the ESC begins a sequence.
void OutputFilter::abandon_string(size_t at) {
    from_ = at;
    state_ = State::escape;
    in_this_write_ = false; // rebuilt: the ESC has been taken already
    changed_ = true;
    bad_ = false;
    csi_ = false;
    intermediate_count_ = 0;
}

size_t OutputFilter::ignored_byte(size_t at) {
    uint8_t c = input_[at];
    if (state_ == State::ignored_escape) {
        if (c == '\\') {
            state_ = State::ground;
            from_ = at + 1;
            return at + 1;
        }
        abandon_string(at);
        return at;
    }
    if (c == kEscape) {
        state_ = State::ignored_escape;
    } else if (c == kCancel || c == kSubstitute) {
        state_ = State::ground;
        from_ = at;
        return at;
    }
    return at + 1;
}

void OutputFilter::finish(size_t at, uint8_t final, const std::string& after) {
    if (in_this_write_ && !changed_) {
        if (after.empty() && !restored_) return; // it passes with the text around it
        cut(at + 1, at + 1);
    } else {
        cut(sequence_start(), at + 1);
        emit(rebuilt(final));
    }
    emit(after);
}

void OutputFilter::replace_sequence(size_t at, const std::string& with) {
    cut(sequence_start(), at + 1);
    emit(with);
}

std::string OutputFilter::rebuilt(uint8_t final) const {
    std::string out = "\x1b";
    if (!csi_) {
        out.append(intermediates_, size_t(intermediate_count_));
        out += char(final);
        return out;
    }
    out += '[';
    if (leader_) out += leader_;
    for (int i = 0; i < argument_count_; ++i) {
        if (arguments_[i] >= 0) out += std::to_string(arguments_[i]);
        if (i + 1 < argument_count_) out += sub_[i] ? ':' : ';';
    }
    out.append(intermediates_, size_t(intermediate_count_));
    out += char(final);
    return out;
}

std::string OutputFilter::charset_changes(const Charsets& from, const Charsets& to) const {
    std::string out;
    for (int i = 0; i < 4; ++i)
        if (from.designated[i] != to.designated[i]) {
            out += '\x1b';
            out += kDesignators[i];
            out += to.designated[i];
        }
    static constexpr const char* kLeft[] = {"\x0f", "\x0e", "\x1bn", "\x1bo"};
    static constexpr const char* kRight[] = {"", "\x1b~", "\x1b}", "\x1b|"};
    if (from.left != to.left) out += kLeft[to.left];
    if (from.right != to.right) out += kRight[to.right];
    return out;
}

void OutputFilter::repeat(long count) {
    if (glyph_length_ == 0) return; // nothing written yet to repeat
    long times = std::min<long>(std::max(count, 1L), std::max(columns_, 1));
    std::string out;
    out.reserve(size_t(times) * glyph_length_);
    for (long i = 0; i < times; ++i)
        out.append(glyph_, glyph_length_);
    emit(out);
    may_combine_ = true;
}

void OutputFilter::reset() {
    charsets_ = {};
    margins_mode_ = false;
    glyph_length_ = 0;
    may_combine_ = false;
}

} // namespace terminal
