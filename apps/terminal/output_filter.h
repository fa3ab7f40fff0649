// The program's output on its way to the terminal emulator, made bounded and well formed whatever
// the program writes, so that no byte stream can crash, hang or mislead the emulator (libvterm
// 0.1.4 overflows its argument array, spins on a repeat of a mark, loses strings cut between two
// writes). The rules (apps/terminal/README.md names them too):
// - a control sequence has at most kMostArguments arguments (the rest are dropped) and each is at
//   most kLargestArgument; one with a byte out of place is dropped;
// - an OSC or DCS string reaches the emulator whole, in one piece, without control characters,
//   and only when at most kLongestString bytes long (a longer one is swallowed whole); a DCS only
//   when it is a status request the emulator answers; APC, PM and SOS strings are swallowed whole;
// - a character or a sequence cut between two writes is held until it is whole;
// - text is valid UTF-8 (a byte that is not becomes U+FFFD); C1 controls in it are dropped, and so
//   is a combining mark that has no character to go on (or too many before it);
// - REP repeats the last character itself, at most once per column;
// - a control character inside a sequence is carried out before it, as terminals do;
// - for the emulator's gaps: DECCOLM clears the screen and homes the cursor; a cursor save and
//   restore (DECSC and DECRC, CSI s and CSI u, modes 1048 and 1049) keeps the character sets.
// Text and well formed sequences pass as they came, uncopied.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace terminal {

class OutputFilter {
  public:
    using Sink = std::function<void(const char* bytes, size_t size)>;
    explicit OutputFilter(Sink sink) : sink_(std::move(sink)) {}

    void write(const char* bytes, size_t size);
    // Called after a cursor restore has been passed on: the position saved may lie off a screen
    // made smaller since.
    void on_cursor_restored(std::function<void()> hook) { cursor_restored_ = std::move(hook); }
    // The screen's width, which bounds a repeat.
    void set_columns(int columns) { columns_ = columns; }
    // Whether the output read so far has chosen a character set or shifted one in (SO, SI, the
    // single shifts, a designation): from then on a letter may show as another. Set before the
    // bytes that choose it are passed on.
    bool charsets_chosen() const { return charsets_chosen_; }
    // While a piece is passed on: when every sequence in it is a common CSI read in the filter's
    // one scan, the offsets of the SGRs among them that the rewriter may change (the rest surely
    // pass as they came); else null.
    const std::vector<uint32_t>* sgrs_to_look_at() const { return piece_sgrs_; }

    static constexpr int kMostArguments = 16;
    static constexpr long kLargestArgument = 65535;
    static constexpr size_t kLongestString = 4096;
    // The marks kept on one character: the emulator's cell holds six characters.
    static constexpr int kMostMarks = 5;

  private:
    enum class State : uint8_t {
        ground,
        character,      // a UTF-8 character begun
        escape,         // after ESC
        csi,            // a control sequence
        string,         // OSC or DCS
        string_escape,  // an ESC inside one
        ignored,        // APC, PM or SOS
        ignored_escape, // an ESC inside one
    };
    // The character sets chosen (G0 to G3, the sets shifted into GL and GR), which a cursor save
    // keeps.
    struct Charsets {
        char designated[4] = {'B', 'B', 'B', 'B'};
        uint8_t left = 0, right = 1;
        friend bool operator==(const Charsets&, const Charsets&) = default;
    };

    // Passes the bytes from `from_` up to `at` and goes on from `to`.
    void cut(size_t at, size_t to);
    void emit(const char* bytes, size_t size) { sink_(bytes, size); }
    void emit(const std::string& bytes) { sink_(bytes.data(), bytes.size()); }
    // Each handler takes the byte at `at` in its state and gives where to go on.
    size_t ground(size_t at, size_t size);
    // The end of the common CSI at `at` (0 when it is none); `passes` tells whether an SGR surely
    // passes the rewriter as it came.
    size_t common_csi_end(size_t at, size_t size, bool& passes) const;
    size_t text_character(size_t at, size_t size);
    size_t character_byte(size_t at);
    size_t escape_byte(size_t at);
    size_t csi_byte(size_t at, size_t size);
    size_t string_byte(size_t at);
    size_t ignored_byte(size_t at);
    // A whole UTF-8 character: true when it passes, false when it is dropped.
    bool take_character(const uint8_t* bytes, size_t length);
    void set_glyph(const uint8_t* bytes, size_t length);
    void replacement_character();
    void note_control(uint8_t c);
    void begin_sequence(size_t at);
    bool broken_off(size_t at);
    bool begins_string(uint8_t c);
    // A C0 control inside a sequence: carried out before it, as terminals do.
    void control_inside(size_t at);
    size_t arguments(size_t at, size_t size);
    void add_digits(size_t from, size_t to);
    void separator(uint8_t c);
    void end_escape(size_t at, uint8_t final);
    void end_csi(size_t at, uint8_t final);
    // DECSET or DECRST of the arguments: what must follow it.
    std::string private_modes(bool set);
    void end_string(size_t at);
    void abandon_string(size_t at);
    // The sequence ending at `at` passes (as it came, or rebuilt from its parts), then `after`.
    void finish(size_t at, uint8_t final, const std::string& after);
    void drop_sequence(size_t at) { cut(sequence_start(), at + 1); }
    void replace_sequence(size_t at, const std::string& with);
    size_t sequence_start() const { return in_this_write_ ? start_ : 0; }
    std::string rebuilt(uint8_t final) const;
    std::string charset_changes(const Charsets& from, const Charsets& to) const;
    void repeat(long count);
    void reset();
    void tell_restored();

    Sink sink_;
    std::function<void()> cursor_restored_;
    bool restored_ = false;
    int columns_ = 80;
    const uint8_t* input_ = nullptr;
    size_t from_ = 0; // the start of what passes as it came
    // Since `from_`: where the first sequence read byte by byte begins (the common CSIs before it
    // are judged in one scan), and where the SGRs to look at again begin.
    static constexpr size_t kNowhere = SIZE_MAX;
    size_t slow_from_ = kNowhere;
    std::vector<uint32_t> sgrs_;
    const std::vector<uint32_t>* piece_sgrs_ = nullptr;
    State state_ = State::ground;
    // The sequence began in this write, at `start_`, and passes as it came unless `changed_`.
    bool in_this_write_ = false;
    bool changed_ = false;
    size_t start_ = 0;
    uint8_t held_[4] = {};
    size_t held_length_ = 0, held_needed_ = 0;
    // The sequence's parts: intermediates, leader and arguments (-1 where missing), with which
    // separator follows each.
    char intermediates_[2] = {};
    int intermediate_count_ = 0;
    char leader_ = 0;
    long arguments_[kMostArguments] = {};
    bool sub_[kMostArguments] = {};
    int argument_count_ = 0;
    bool csi_ = false;    // the sequence is a CSI one
    bool digits_ = false; // an argument byte has come
    bool bad_ = false;    // a byte out of place: the sequence is dropped
    std::string string_;
    char string_kind_ = 0;
    bool overlong_ = false;
    // The last character written, with its marks, for REP; whether a mark may follow now.
    char glyph_[4 * (1 + kMostMarks)] = {};
    size_t glyph_length_ = 0;
    int marks_ = 0;
    bool may_combine_ = false;
    Charsets charsets_, saved_;
    bool charsets_chosen_ = false;
    bool margins_mode_ = false; // DECLRMM: CSI s sets the left and right margins
};

} // namespace terminal
