/*
 * Loads the index and the data whole, then walks the index line by line and hands the sink one
 * RawEntry for each line. Headword and numbers are parsed and checked first, so an entry is built
 * only from a slice that lies within the data. The fields and definitions are views into the two
 * loaded strings, which therefore must stay unchanged while the loop runs; decoding copies the
 * text into the entry.
 */
#include "importer/dictd_reader.h"

#include "importer/file_bytes.h"
#include "importer/import_error.h"
#include "importer/messages.h"
#include "importer/utf8_decoder.h"

#include <vector>

namespace importer {

namespace {

constexpr char kFieldSeparator = '\t';
constexpr char kLineEnd = '\n';
constexpr char kCarriageReturn = '\r'; // tolerated before the line end
constexpr size_t kLongestNumber = 10;  // 60 bits, far beyond any file

// The three ranges follow on from one another: 'A' is 0, 'a' is 26, '0' is 52. A character outside
// the alphabet gives -1.
int base64_digit(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

// Gives one field more than the line has tabs: a line without a tab is one field, and two tabs in
// a row have an empty field between them.
std::vector<std::string_view> split_fields(std::string_view line) {
    std::vector<std::string_view> fields;
    size_t start = 0;
    for (size_t end; (end = line.find(kFieldSeparator, start)) != std::string_view::npos;
         start = end + 1) {
        fields.push_back(line.substr(start, end - start));
    }
    fields.push_back(line.substr(start));
    return fields;
}

struct IndexLine {
    std::string_view headword;
    std::string_view original; // the fourth column, empty when the line has none
    std::uint64_t offset = 0;
    std::uint64_t length = 0;
};

IndexLine parse_index_line(std::string_view line, size_t number, const std::string& index_name) {
    const std::vector<std::string_view> fields = split_fields(line);
    // An empty headword is refused here, while an empty fourth column passes and later counts as
    // no original.
    if (fields.size() < 3 || fields.size() > 4 || fields[0].empty()) {
        throw ImportError(number, message::kBadStructure, index_name);
    }
    const auto offset = decode_dictd_number(fields[1]);
    const auto length = decode_dictd_number(fields[2]);
    if (!offset || !length) throw ImportError(number, message::kBadStructure, index_name);
    return {fields[0], fields.size() == 4 ? fields[3] : std::string_view{}, *offset, *length};
}

RawEntry make_entry(const IndexLine& line, std::string_view definition) {
    RawEntry entry;
    const bool has_original = !line.original.empty();
    entry.headword = decode_utf8(has_original ? line.original : line.headword);
    entry.definition = decode_utf8(definition);
    entry.defined_word = entry.headword;
    entry.headword_is_search_key = !has_original;
    // Tested on the first column even when the entry takes its headword from the fourth.
    entry.information = is_dictd_information(line.headword);
    return entry;
}

} // namespace

std::optional<std::uint64_t> decode_dictd_number(std::string_view digits) {
    if (digits.empty() || digits.size() > kLongestNumber) return std::nullopt;
    std::uint64_t value = 0;
    for (const char c : digits) {
        const int digit = base64_digit(c);
        if (digit < 0) return std::nullopt;
        // Each step moves the earlier digits up by six bits: "BA" goes from 0 to 1 and then to 64.
        value = value * 64 + std::uint64_t(digit);
    }
    return value;
}

bool is_dictd_information(std::string_view headword) {
    return headword.starts_with("00-database-") || headword.starts_with("00database");
}

void read_dictd(const DictdFiles& files, const EntrySink& sink) {
    const std::string index = read_file(files.index);
    const std::string data = read_data_file(files.data);
    size_t start = 0;
    for (size_t number = 1; start < index.size(); ++number) {
        const size_t end = index.find(kLineEnd, start);
        // The last line needs its line end too, so an index cut off in mid-line is reported and
        // not read as a shorter number. The entries before it have already gone to the sink.
        if (end == std::string::npos) throw ImportError(number, message::kTruncated, files.index);
        std::string_view text = std::string_view(index).substr(start, end - start);
        if (text.ends_with(kCarriageReturn)) text.remove_suffix(1);
        const IndexLine line = parse_index_line(text, number, files.index);
        // The offset is tested first because the subtraction would wrap round for an offset past
        // the end. With 100 bytes of data, offset 90 and length 10 pass, but length 11 does not.
        if (line.offset > data.size() || line.length > data.size() - line.offset) {
            throw ImportError(number, message::kPastEnd, files.data);
        }
        sink(make_entry(line, std::string_view(data).substr(line.offset, line.length)));
        start = end + 1;
    }
}

} // namespace importer
