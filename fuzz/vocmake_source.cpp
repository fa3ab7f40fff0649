// A source text of arbitrary bytes built by VocMake. What it must build is worked out by a reading
// of the source format of its own, written apart from VocMake's reader: the dictionary holds
// exactly those entries, in sort-key order, with a sound header and index.
#include "builder/source_text_form.h"
#include "dictionary/text.h"
#include "dictionary/tool_messages.h"
#include "fuzz/fuzz_input.h"
#include "fuzz/in_process_tool.h"
#include "fuzz/scratch.h"
#include "fuzz/targets.h"

#include <algorithm>
#include <optional>

namespace fuzz {

namespace {

namespace message = dictionary::message;

constexpr int kEnd = -1;
constexpr char kCtrlZ = 0x1A;
constexpr char kCr = 0x0D;
constexpr char kLf = 0x0A;
constexpr uint8_t kTitle1Given = 0x01;
constexpr uint8_t kTitle2Given = 0x02;

// Strips spaces only, so a tab or a lone LF stays. On an empty text find_first_not_of gives npos,
// which min turns into 0.
std::string trimmed(std::string text) {
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    text.erase(0, std::min(text.find_first_not_of(' '), text.size()));
    return text;
}

// The source format: a headword line and the next line that is not blank, its translation.
class ReferenceReading {
  public:
    explicit ReferenceReading(std::string_view text) : text_(text) {}

    std::optional<std::string> headword() {
        for (;;) {
            std::string line;
            for (int c = peek(); c != kEnd && c != kCtrlZ; c = peek()) {
                ++at_;
                if (c == kCr) {
                    if (peek() == kLf) ++at_;
                    break;
                }
                // Bytes past the capacity are read and dropped, so the next line still starts in
                // the right place. Leading spaces count towards the capacity, because trimming
                // comes later.
                if (line.size() < dictionary::kWordCapacity) line += char(c);
            }
            const bool ended = peek() == kEnd || peek() == kCtrlZ;
            line = trimmed(line);
            // A line with nothing after it is no headword, even when it has text: "cat" CR LF at
            // the end gives no entry and no fault, while one more CR LF makes "cat" a headword
            // whose translation is missing.
            if (ended) return std::nullopt;
            if (!line.empty()) return line;
        }
    }

    // Only CR LF ends a line here; a lone CR or LF is text. Unlike headword(), it consumes the
    // Ctrl-Z that stops it, so reading goes on behind it: a CR LF b Ctrl-Z c CR LF d gives the
    // entries a/b and c/d.
    std::optional<std::string> translation() {
        std::string text;
        for (;;) {
            const int c = peek();
            if (c == kEnd || c == kCtrlZ) {
                if (c == kCtrlZ) ++at_;
                text = trimmed(text);
                break;
            }
            ++at_;
            if (c == kCr && peek() == kLf) {
                ++at_;
                text = trimmed(text);
                if (!text.empty()) break;
                continue;
            }
            if (text.size() < dictionary::kTranslationCapacity) {
                text += char(c);
                continue;
            }
            text = trimmed(text); // the byte that did not fit is dropped
            // A full buffer of spaces alone trims to nothing, and the reading goes on as if the
            // translation had not begun.
            if (!text.empty()) {
                skip_rest_of_line();
                break;
            }
        }
        if (text.empty()) return std::nullopt;
        return text;
    }

  private:
    // The cast keeps byte 0xFF at 255; as a signed char it would be -1 and read as kEnd.
    int peek() const { return at_ < text_.size() ? uint8_t(text_[at_]) : kEnd; }

    // A Ctrl-Z ends a line that was cut as it ends a translation.
    void skip_rest_of_line() {
        for (int c = peek(); c != kEnd; c = peek()) {
            ++at_;
            if (c == kCtrlZ) return;
            if (c == kCr && peek() == kLf) {
                ++at_;
                return;
            }
        }
    }

    std::string_view text_;
    // Shared by headword() and translation(), which must be called in turn: each starts where the
    // other left off.
    size_t at_ = 0;
};

struct Expected {
    std::vector<PlainRecord> entries;
    bool translation_missing = false;
};

Expected expected_entries(std::string_view source) {
    Expected expected;
    ReferenceReading reading(source);
    while (std::optional<std::string> word = reading.headword()) {
        std::optional<std::string> translation = reading.translation();
        if (!translation) {
            expected.translation_missing = true;
            break;
        }
        expected.entries.push_back({*word, *translation});
    }
    return expected;
}

// Compares the translation too, so that entries with the same headword get one fixed order and two
// sorted lists can be compared element by element.
bool record_before(const PlainRecord& a, const PlainRecord& b) {
    return a.word != b.word ? a.word < b.word : a.translation < b.translation;
}

void check_built(const std::string& path, std::vector<PlainRecord> entries,
                 const std::vector<std::string>& arguments) {
    CompleteDictionary built = read_complete_dictionary(path);
    // Must come before the sort below, which puts the records in plain string order and loses the
    // order they had in the file.
    check_sort_order(built.records);
    check(uint8_t(read_file(path).front()) == dictionary::kMakerEofMark, "byte 0 is Ctrl-Z");
    size_t longest = 0;
    for (const PlainRecord& entry : entries)
        longest = std::max(longest, entry.word.size());
    // A longest headword of 5 gives 7, one of 18 or more gives 20, and a source without entries
    // gives 2.
    check(built.header.column_width.get() == std::min<size_t>(longest + 2, 20),
          "column_width is the longest headword plus 2, at most 20");
    const dictionary::Title1& title1 = built.header.title1;
    const dictionary::Title2& title2 = built.header.title2;
    check(title1.length() >= 1 && title1[0] == ' ' && title2.length() >= 1 && title2[0] == ' ',
          "each title begins with a space");
    // The arguments start with source and output, so fewer than 3 means no title1 and fewer than 4
    // no title2.
    if (arguments.size() < 3) check(title1.length() == 9, "the default title1 and its spaces");
    if (arguments.size() < 4) check(title2.length() == 13, "the default title2 and its spaces");
    std::sort(entries.begin(), entries.end(), record_before);
    std::sort(built.records.begin(), built.records.end(), record_before);
    check(built.records == entries, "the dictionary holds exactly the source's entries");
}

} // namespace

void vocmake_source(const uint8_t* data, size_t size) {
    const FuzzInput input = split_input(data, size, 3);
    const std::string& directory = fresh_scratch_directory();
    const std::string source(input.parts[0]);
    write_file(directory + "/SOURCE.TXT", source);
    std::vector<std::string> arguments{"SOURCE.TXT", "OUT"};
    if (input.options & kTitle1Given) {
        arguments.emplace_back(input.parts[1]);
        // Operands go by position, so the second title is passed only behind a first; its bit
        // alone changes nothing.
        if (input.options & kTitle2Given) arguments.emplace_back(input.parts[2]);
    }

    // A text in UTF-8 or with lines ended by LF alone is read in VocMake's own form.
    std::vector<builder::SkippedCharacter> skipped;
    const std::optional<std::string> own_form = builder::as_source_form(source, skipped);
    // The file holds the bytes as given; the expected entries are read from the converted text, or
    // from the source itself when there is no conversion.
    const Expected expected = expected_entries(own_form ? *own_form : source);
    // After "--" the titles are operands whatever they hold, a "-" in front included.
    std::vector<std::string> command{"--"};
    command.insert(command.end(), arguments.begin(), arguments.end());
    const ToolOutcome built = run_vocmake(directory, command);
    check(read_file(directory + "/SOURCE.TXT") == source, "the source is not changed");
    if (expected.translation_missing) {
        check(built.failed() && built.message == bytes_of(message::kBadInputStructure),
              "a headword without a translation is a bad structure");
        check(!file_exists(directory + "/OUT.DIC"), "no dictionary is made from a bad source");
        return;
    }
    check(!built.failed(), "a source without a fault builds");
    check_built(directory + "/OUT.DIC", expected.entries, arguments);
}

} // namespace fuzz

ZANT_FUZZ_TARGET(fuzz::vocmake_source)
