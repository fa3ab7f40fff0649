// The program's output on its way to the terminal emulator, with its SGR sequences (ESC [ ... m)
// rewritten into the forms that libvterm reads and keeps:
// - faint (2) and conceal (8), which libvterm does not keep, travel as its font number (SGR 10 to
//   13: faint in bit 0, conceal in bit 1), which it keeps in every cell; the program's own font
//   choices (10 to 19) are dropped, as terminals ignore them;
// - colours in the colon form (38:2::r:g:b, 38:5:n) become the semicolon form, which libvterm
//   reads right;
// - the underline colour (58, 59), which libvterm does not know, is dropped with its arguments,
//   so that none of them is taken for an attribute of its own (5: blink).
// A rewritten SGR holds at most OutputFilter::kMostArguments arguments (else it becomes two).
// Everything else passes unchanged, uncopied unless a rewritten SGR is among it; a sequence cut
// between two pieces of output is held until its end arrives.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace terminal {

class SgrRewriter {
  public:
    using Sink = std::function<void(const char* bytes, size_t size)>;
    explicit SgrRewriter(Sink sink) : sink_(std::move(sink)) {}

    void write(const char* bytes, size_t size);
    // Bytes whose sequences are all whole common CSIs, of which only the SGRs at `sgrs` (offsets
    // into the bytes) may be rewritten: only those are read again.
    void write(const char* bytes, size_t size, const std::vector<uint32_t>& sgrs);

    // Whether a code is rewritten (faint, conceal and their ends, the fonts, the underline colour).
    static bool rewrites(long code) {
        return code == 2 || code == 8 || code == 22 || code == 28 || (code >= 10 && code <= 19) ||
               code == 58 || code == 59;
    }

    // An SGR read one argument at a time, in another scan (the filter's): whether it surely passes
    // as it came (numbers apart by `;`, none of them rewritten, no reset, colours whole). A false
    // "no" only costs a second look.
    class Judgement {
      public:
        void argument(long value, bool empty) {
            if (kind_next_) {
                kind_next_ = false;
                colour_ = value == 5 ? 1 : value == 2 ? 3 : 0;
                if (colour_ == 0) plain_ = false;
            } else if (colour_ > 0) {
                --colour_;
                if (value > kLargestJudged) plain_ = false;
            } else if (empty || value == 0 || value > kLargestJudged || rewrites(value)) {
                plain_ = false;
            } else if (value == 38 || value == 48) {
                kind_next_ = true;
            }
        }
        void colon() { plain_ = false; }
        bool passes() const { return plain_ && !kind_next_ && colour_ == 0; }

      private:
        // Past this a number is no code the rewriter knows, and is read again.
        static constexpr long kLargestJudged = 999;
        bool plain_ = true, kind_next_ = false;
        int colour_ = 0; // arguments of a colour still to come
    };

    // One parameter of SGR with its colon-separated sub-parameters; an empty one is -1.
    struct Parameter {
        const long* values;
        size_t size;
        long operator[](size_t i) const { return values[i]; }
    };

    // The font number (0 to 3) that stands for faint and conceal.
    static constexpr int kFaintFont = 1;
    static constexpr int kConcealFont = 2;

  private:
    // The control sequence at some bytes: its length (0 when it has not ended yet), that of its
    // parameters, and whether it is SGR.
    struct Sequence {
        size_t length = 0, parameters = 0;
        bool sgr = false;
    };
    // What becomes of an SGR: it passes as it came, or with the font after its reset, or is
    // rewritten.
    enum class Verdict { unchanged, reset, rewritten };

    void pass(const char* bytes, size_t size);
    // The control sequence at `at`: passed, or rewritten after the bytes from `from` before it;
    // gives where to go on, null when it is held for the next piece.
    const char* take_sequence(const char* at, const char* end, const char*& from);
    // Passes on what was gathered with `bytes` after it, in one piece.
    void flush(const char* bytes, size_t size);
    void emit(const char* bytes, size_t size) { gathered_.append(bytes, size); }
    static Sequence sequence_at(const char* bytes, size_t size);
    Verdict verdict(const char* parameters, size_t size) const;
    Verdict verdict(const char* parameters, const char* end, const char*& stop) const;
    void pass_reset(const char* parameters, size_t size);
    void rewrite(const char* parameters, size_t size);
    void parse(const char* parameters, size_t size);
    Parameter parameter(size_t i) const;
    // Adds a code with its arguments, apart by `separator`, to the SGR being written.
    void add(const long* values, size_t count, char separator);

    Sink sink_;
    std::string held_;
    // What a piece passes on, gathered once some of it is rewritten: the emulator reads it in one
    // write, as it reads a piece that passes whole.
    std::string gathered_;
    bool faint_ = false, conceal_ = false;
    // The SGR being rewritten: its parameters' numbers, where each parameter starts (and where
    // the last ends), and the SGR written with the count of its arguments.
    std::vector<long> values_;
    std::vector<size_t> starts_;
    std::string out_;
    int arguments_ = 0;
};

} // namespace terminal
