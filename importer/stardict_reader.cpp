/*
 * Loads a StarDict dictionary into memory, checks it and hands its entries to a sink. Control
 * starts in read_stardict: the ifo text becomes a StarDictInfo, whose sizes, counts and offset
 * width then steer the parsing of the idx and syn bytes. The entries of those two tables hold
 * views into the loaded strings, so the strings must live as long as the tables do. Each
 * definition is cut from the dict data only when its entry is made, field by field, guided either
 * by the shared type sequence or by type bytes in the data.
 */
#include "importer/stardict_reader.h"

#include "importer/file_bytes.h"
#include "importer/import_error.h"
#include "importer/markup_text.h"
#include "importer/messages.h"
#include "importer/utf8_decoder.h"

#include <charconv>
#include <vector>

namespace importer {

namespace {

constexpr std::string_view kIfoSignature = "StarDict's dict ifo file";
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr std::string_view kTextTypes = "mlgtxyhkwn";
constexpr std::string_view kMarkupTypes = "gxhk";
constexpr size_t kSizeBytes = 4;

struct IdxEntry {
    std::string_view word;
    std::uint64_t offset = 0;
    std::uint64_t size = 0;
};

struct SynEntry {
    std::string_view word;
    std::uint64_t target = 0;
};

// Reads big-endian numbers and NUL-terminated words from a byte block.
class BigEndianReader {
  public:
    explicit BigEndianReader(std::string_view bytes) : bytes_(bytes) {}

    bool at_end() const { return at_ == bytes_.size(); }

    // Leaves the position and `out` alone when no NUL follows, so a failed read consumes nothing.
    // The NUL is skipped but is not part of the word.
    bool word(std::string_view& out) {
        const size_t end = bytes_.find('\0', at_);
        if (end == std::string_view::npos) return false;
        out = bytes_.substr(at_, end - at_);
        at_ = end + 1;
        return true;
    }

    bool number(size_t byte_count, std::uint64_t& out) {
        // at_ never passes the end, so the subtraction cannot wrap.
        if (bytes_.size() - at_ < byte_count) return false;
        out = 0;
        for (size_t i = 0; i < byte_count; ++i) {
            // Bytes 00 00 01 02 give 0x0102, or 258. The cast keeps a byte of 0x80 or more from
            // being sign-extended over the higher bits where char is signed.
            out = (out << 8) | static_cast<unsigned char>(bytes_[at_ + i]);
        }
        at_ += byte_count;
        return true;
    }

  private:
    std::string_view bytes_;
    size_t at_ = 0;
};

// The lines are views into `text`. A final newline adds no empty line after it, while blank lines
// in between stay as empty views: "a\r\n\nb\n" gives "a", "" and "b".
std::vector<std::string_view> lines_of(std::string_view text) {
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        if (line.ends_with('\r')) line.remove_suffix(1);
        lines.push_back(line);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    }
    return lines;
}

// True when `ifo` starts with the signature line of a StarDict ifo file.
bool is_stardict_ifo(std::string_view ifo) {
    if (ifo.starts_with(kByteOrderMark)) ifo.remove_prefix(kByteOrderMark.size());
    const std::vector<std::string_view> lines = lines_of(ifo);
    return !lines.empty() && lines[0] == kIfoSignature;
}

std::uint64_t parse_count(std::string_view value, const std::string& file_name) {
    std::uint64_t number = 0;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), number);
    // from_chars stops at the first non-digit and reports a value past 64 bits, so "12x", " 12"
    // and an overflowing number are all refused; only digits from end to end pass.
    if (error != std::errc() || end != value.data() + value.size() || value.empty()) {
        throw ImportError(message::kBadStructure, file_name);
    }
    return number;
}

void take_ifo_field(std::string_view key, std::string_view value, StarDictInfo& info,
                    bool& has_word_count, const std::string& file_name) {
    if (key == "version" && value != "2.4.2" && value != "3.0.0") {
        throw ImportError(message::kUnknownFormat, file_name);
    }
    if (key == "wordcount") {
        info.word_count = parse_count(value, file_name);
        has_word_count = true;
    }
    if (key == "synwordcount") info.synonym_count = parse_count(value, file_name);
    if (key == "idxfilesize") info.idx_file_size = parse_count(value, file_name);
    if (key == "idxoffsetbits") {
        const std::uint64_t bits = parse_count(value, file_name);
        if (bits != 32 && bits != 64) throw ImportError(message::kBadStructure, file_name);
        info.offset_bits = int(bits);
    }
    if (key == "sametypesequence") info.same_type_sequence = std::string(value);
}

std::vector<IdxEntry> parse_idx(std::string_view idx, const StarDictInfo& info,
                                const std::string& file_name) {
    if (info.idx_file_size && *info.idx_file_size != idx.size()) {
        throw ImportError(idx.size() < *info.idx_file_size ? MessageText(message::kTruncated)
                                                           : MessageText(message::kBadStructure),
                          file_name);
    }
    BigEndianReader reader(idx);
    std::vector<IdxEntry> entries;
    // 4 or 8 bytes: an entry for "cat" takes 3 + 1 + 4 + 4 = 12 bytes with 32-bit offsets and 16
    // with 64-bit ones.
    const size_t offset_bytes = size_t(info.offset_bits / 8);
    while (!reader.at_end()) {
        IdxEntry entry;
        if (!reader.word(entry.word) || !reader.number(offset_bytes, entry.offset) ||
            !reader.number(kSizeBytes, entry.size)) {
            throw ImportError(entries.size() + 1, message::kTruncated, file_name);
        }
        entries.push_back(entry);
    }
    if (entries.size() != info.word_count) {
        throw ImportError(entries.size() < info.word_count ? MessageText(message::kTruncated)
                                                           : MessageText(message::kBadStructure),
                          file_name);
    }
    return entries;
}

std::vector<SynEntry> parse_syn(std::string_view syn, const StarDictInfo& info, size_t word_count,
                                const std::string& file_name) {
    BigEndianReader reader(syn);
    std::vector<SynEntry> entries;
    while (!reader.at_end()) {
        SynEntry entry;
        if (!reader.word(entry.word) || !reader.number(kSizeBytes, entry.target)) {
            throw ImportError(entries.size() + 1, message::kTruncated, file_name);
        }
        // Targets index the idx table from 0, so with 10 words 9 is the last valid one.
        // read_stardict relies on this when it indexes `words` unchecked.
        if (entry.target >= word_count) {
            throw ImportError(entries.size() + 1, message::kBadStructure, file_name);
        }
        entries.push_back(entry);
    }
    if (info.synonym_count && *info.synonym_count != entries.size()) {
        throw ImportError(entries.size() < *info.synonym_count
                              ? MessageText(message::kTruncated)
                              : MessageText(message::kBadStructure),
                          file_name);
    }
    return entries;
}

void check_offsets(const std::vector<IdxEntry>& entries, size_t data_size,
                   const std::string& file_name) {
    for (size_t i = 0; i < entries.size(); ++i) {
        // Written as a subtraction because offset + size could wrap in 64 bits; the first test
        // keeps the subtraction itself from wrapping. With 100 bytes of data, offset 90 and size
        // 20 fail, as 20 > 10.
        if (entries[i].offset > data_size || entries[i].size > data_size - entries[i].offset) {
            throw ImportError(i + 1, message::kPastEnd, file_name);
        }
    }
}

bool is_lower_type(char type) {
    return type >= 'a' && type <= 'z';
}
bool is_upper_type(char type) {
    return type >= 'A' && type <= 'Z';
}

void append_field_text(char type, std::string_view field, std::u32string& text) {
    if (kTextTypes.find(type) == std::string_view::npos) return;
    const std::u32string decoded = decode_utf8(field);
    // The separator goes in only once there is text, so an empty first field leaves no blank line,
    // though an empty later one still adds a newline.
    if (!text.empty()) text.push_back(U'\n');
    text += kMarkupTypes.find(type) == std::string_view::npos ? decoded : markup_to_text(decoded);
}

// Takes one field of `type` off the front of `data`; the last field of a same-type sequence has
// neither its NUL nor its size and runs to the end. False when the data does not hold the field.
bool take_field(char type, bool runs_to_end, std::string_view& data, std::string_view& field) {
    // Tested before the type, because a last field of either kind lacks its marker.
    if (runs_to_end) {
        field = data;
        data = {};
        return true;
    }
    if (is_lower_type(type)) {
        const size_t end = data.find('\0');
        field = data.substr(0, end);
        data.remove_prefix(end == std::string_view::npos ? data.size() : end + 1);
        return true;
    }
    BigEndianReader reader(data);
    std::uint64_t size = 0;
    // Once number() succeeds there are at least four bytes, so the subtraction below cannot wrap.
    // Size bytes 00 00 00 03 call for three more bytes, and the field takes seven in all. On
    // failure `data` is unchanged.
    if (!is_upper_type(type) || !reader.number(kSizeBytes, size) ||
        size > data.size() - kSizeBytes) {
        return false;
    }
    field = data.substr(kSizeBytes, size);
    data.remove_prefix(kSizeBytes + size);
    return true;
}

} // namespace

StarDictInfo parse_stardict_ifo(std::string_view ifo, const std::string& file_name) {
    if (!is_stardict_ifo(ifo)) throw ImportError(message::kUnknownFormat, file_name);
    StarDictInfo info;
    bool has_word_count = false;
    const std::vector<std::string_view> lines = lines_of(ifo);
    // Starts past the signature line, which may still carry the byte order mark that
    // is_stardict_ifo strips only from its own copy.
    for (size_t i = 1; i < lines.size(); ++i) {
        const size_t equals = lines[i].find('=');
        if (equals == std::string_view::npos) continue;
        take_ifo_field(lines[i].substr(0, equals), lines[i].substr(equals + 1), info,
                       has_word_count, file_name);
    }
    if (!has_word_count) throw ImportError(message::kBadStructure, file_name);
    return info;
}

std::u32string stardict_definition(std::string_view data, const std::string& same_type_sequence,
                                   std::size_t record, const std::string& file_name) {
    std::u32string text;
    std::string_view field;
    if (!same_type_sequence.empty()) {
        // With "tm" and the data "abc", NUL, "def", the first field ends at the NUL and the second
        // takes the rest, giving "abc" and "def" on two lines.
        for (size_t i = 0; i < same_type_sequence.size(); ++i) {
            const char type = same_type_sequence[i];
            if (!take_field(type, i + 1 == same_type_sequence.size(), data, field)) {
                throw ImportError(record, message::kBadStructure, file_name);
            }
            append_field_text(type, field, text);
        }
        return text;
    }
    while (!data.empty()) {
        const char type = data[0];
        data.remove_prefix(1);
        if (!take_field(type, false, data, field)) {
            throw ImportError(record, message::kBadStructure, file_name);
        }
        append_field_text(type, field, text);
    }
    return text;
}

void read_stardict(const StarDictFiles& files, const EntrySink& sink) {
    const StarDictInfo info = parse_stardict_ifo(read_file(files.ifo), files.ifo);
    const std::string idx = read_data_file(files.idx);
    const std::vector<IdxEntry> words = parse_idx(idx, info, files.idx);
    const bool has_synonyms = file_exists(files.syn) || info.synonym_count.value_or(0) > 0;
    const std::string syn = has_synonyms ? read_file(files.syn) : std::string();
    const std::vector<SynEntry> synonyms = parse_syn(syn, info, words.size(), files.syn);
    const std::string dict = read_data_file(files.dict);
    // Must come before definition_of runs: substr throws std::out_of_range for an offset past the
    // end and silently shortens a size that is too large.
    check_offsets(words, dict.size(), files.dict);

    auto definition_of = [&](size_t i) {
        const IdxEntry& word = words[i];
        // Errors name the 1-based idx record, also when the entry being made is a synonym.
        return stardict_definition(std::string_view(dict).substr(word.offset, word.size),
                                   info.same_type_sequence, i + 1, files.dict);
    };
    for (size_t i = 0; i < words.size(); ++i) {
        const std::u32string headword = decode_utf8(words[i].word);
        sink({headword, definition_of(i), headword, false, false});
    }
    for (const SynEntry& synonym : synonyms) {
        // A synonym passes its own word first and the listed word third; listed words pass the
        // same text in both places.
        sink({decode_utf8(synonym.word), definition_of(synonym.target),
              decode_utf8(words[synonym.target].word), false, false});
    }
}

} // namespace importer
