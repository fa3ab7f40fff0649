// Makes the seed corpus of every fuzz target from the project's test fixtures and a few inputs
// of each format's rough edges:  make_corpus ROOT CORPUS
// ROOT is the project's top folder, CORPUS the folder that gets one subfolder per target. The
// dictionaries among the seeds are built by VocMake itself.
#include "fuzz/dictd_number.h"
#include "fuzz/dictionary_fixups.h"
#include "fuzz/fuzz_input.h"
#include "fuzz/gzip_file.h"
#include "fuzz/in_process_tool.h"
#include "fuzz/scratch.h"
#include "fuzz/session_keys.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>
#include <zlib.h>

namespace {

namespace fs = std::filesystem;
using fuzz::dictd_number;
using fuzz::join_input;

// CP866 words for the seeds: дом, собака, ёлка.
const std::string kDom = "\xA4\xAE\xAC";
const std::string kSobaka = "\xE1\xAE\xA1\xA0\xAA\xA0";
const std::string kYolka = "\xF1\xAB\xAA\xA0";

// Writes seeds as CORPUS/target/name and counts them per target. The folder of a target is made
// when its first seed arrives, so targets need no registration.
class Corpus {
  public:
    explicit Corpus(fs::path folder) : folder_(std::move(folder)) {}

    void add(const std::string& target, const std::string& name, const std::string& bytes) {
        fs::create_directories(folder_ / target);
        fuzz::write_file((folder_ / target / name).string(), bytes);
        // A target not seen before starts from zero here. The count goes up with each call, so
        // names must differ within a target for it to match the files.
        ++count_[target];
    }
    void report() const {
        for (const auto& [target, count] : count_)
            std::printf("%s: %d seeds\n", target.c_str(), count);
    }

  private:
    fs::path folder_;
    std::map<std::string, int> count_;
};

// Each entry is a headword line, a translation line and a blank line, so {"cat", "c"} becomes cat,
// CR LF, c, CR LF, CR LF.
std::string entries_source(const std::vector<std::pair<std::string, std::string>>& entries) {
    std::string text;
    for (const auto& [word, translation] : entries)
        text += word + "\r\n" + translation + "\r\n\r\n";
    return text;
}

// Numbers from 1 and puts no blank line between entries, unlike entries_source. A count of 2 gives
// the four lines word1, дом 1, word2, дом 2.
std::string numbered_source(int count) {
    std::string text;
    for (int n = 1; n <= count; ++n)
        text += "word" + std::to_string(n) + "\r\n" + kDom + " " + std::to_string(n) + "\r\n";
    return text;
}

// A dictionary built by VocMake from a source text; nothing for a source that VocMake refuses.
std::optional<std::string> built_dictionary(const std::string& source) {
    // A fresh directory for each build, so that the file read back at the end is the one this run
    // of VocMake made.
    const std::string& directory = fuzz::fresh_scratch_directory();
    fuzz::write_file(directory + "/SOURCE.TXT", source);
    if (fuzz::run_vocmake(directory, {"SOURCE.TXT", "OUT"}).failed()) return std::nullopt;
    return fuzz::read_file(directory + "/OUT.DIC");
}

// The fixtures' source texts, by file name.
std::map<std::string, std::string> fixture_sources(const fs::path& root) {
    // Keyed by bare file name: when two folders hold the same name, the folder later in the list
    // replaces the text of the earlier one.
    std::map<std::string, std::string> sources;
    for (const char* folder : {"samples", "tests/resident/dictionaries", "tests/dos"}) {
        if (!fs::is_directory(root / folder)) continue;
        // CMakeLists.txt has the same extension as the source texts and would otherwise become a
        // seed.
        for (const fs::directory_entry& entry : fs::directory_iterator(root / folder))
            if (entry.path().extension() == ".txt" && entry.path().filename() != "CMakeLists.txt")
                sources[entry.path().filename().string()] = fuzz::read_file(entry.path());
    }
    return sources;
}

// Source texts at the edges of the format.
std::map<std::string, std::string> edge_sources() {
    // The seeds further on look up worked_example, tabs_and_case and blank_only by name, so these
    // must keep their names and stay acceptable to VocMake. The literal after \x1A is split
    // because the d of "dog" is a hexadecimal digit and would be read as part of the escape.
    return {
        {"worked_example.txt", entries_source({{"cat", "\xAA\xAE\xE2"}, {"dog", kSobaka}})},
        {"blank_only.txt", "   \r\n\r\n  \r\n"},
        {"ctrl_z_in_translation.txt", "cat\r\n\xAA\xAE\xE2\x1A"
                                      "dog\r\n" +
                                          kSobaka + "\r\n"},
        {"ctrl_z_in_headword.txt", "cat\r\nc\r\nd\x1Aog\r\nd\r\n"},
        {"lf_only.txt", "cat\nc\ndog\nd\n"},
        {"lone_cr.txt", "cat\rc\r\nc\rd\r\nx\r\n"},
        {"headword_last.txt", "cat\r\nc\r\ndog"},
        {"missing_translation.txt", "cat\r\nc\r\ndog\r\n\r\n   \r\n"},
        {"long_lines.txt", "     " + std::string(45, 'h') + "\r\n" + std::string(600, 't') +
                               " tail\r\nnext\r\n" + std::string(512, ' ') + "x\r\n"},
        {"tabs_and_case.txt", "\tcat\r\nc\r\nCat\r\n C \r\n" + kYolka + "\r\ny\r\n\xB0\r\nb\r\n"},
        {"numbered_501.txt", numbered_source(501)},
    };
}

// Each of the session target's keys once, Esc, Alt-Space and Ctrl-D last.
std::string every_key() {
    const char* const last[] = {"Esc", "Alt-Space", "Ctrl-D"};
    std::string keys;
    // The key is a string_view, so the search compares the text of the names, not pointers.
    // Leaving the three names out here keeps them from appearing twice.
    for (std::string_view key : fuzz::session_keys())
        if (std::find(std::begin(last), std::end(last), key) == std::end(last))
            keys += char(fuzz::session_key_byte(key));
    for (const char* key : last)
        keys += char(fuzz::session_key_byte(key));
    return keys;
}

// Needs worked_example.dic among the dictionaries; without it at() throws and the program ends
// before the report.
void add_dictionary_seeds(Corpus& corpus, const std::map<std::string, std::string>& dictionaries) {
    for (const auto& [name, bytes] : dictionaries) {
        // Options of 0 ask for no repair: these files come from VocMake and are already sound.
        corpus.add("dictionary_read", name, join_input(0, {bytes}));
        // ZANT's targets also take record numbers to fetch and a word to search, or keys.
        corpus.add("zant_dictionary", name, join_input(0, {bytes, "\x05\x00\x01\x00", "do"}));
        corpus.add("zant_session", name, join_input(0, {bytes, every_key()}));
        corpus.add("zant_lookup", name, join_input(0, {bytes, "cat\nDOG\nword7\nw"}));
    }
    const std::string& sample = dictionaries.at("worked_example.dic");
    // Damaged records behind a header that the repairs make sound again.
    const uint8_t repairs = fuzz::kFixSignature | fuzz::kFixFileSize;
    // Three separate copies, so that each seed carries a single kind of damage.
    std::string zero_word = sample, long_word = sample, long_translation = sample;
    // Offset 4046 is where the first record begins, with the length byte of its headword.
    zero_word[4046] = 0;
    long_word[4046] = 41;
    // The first headword is "cat", so one length byte and three letters put the translation's
    // length at 4046 + 4. The bytes 01h 02h, low byte first, make it 0201h, that is 513.
    long_translation[4046 + 4] = char(0x01);
    long_translation[4046 + 5] = char(0x02);
    corpus.add("zant_dictionary", "zero_headword.dic", join_input(repairs, {zero_word}));
    corpus.add("dictionary_read", "zero_headword.dic", join_input(repairs, {zero_word}));
    corpus.add("dictionary_read", "long_headword.dic", join_input(repairs, {long_word}));
    corpus.add("dictionary_read", "long_translation.dic", join_input(repairs, {long_translation}));
    // Dropping three bytes leaves the recorded length too large. The length repair sets it right,
    // so that the reader gets past the header and meets the cut in the last record.
    corpus.add("dictionary_read", "cut_short.dic",
               join_input(repairs, {sample.substr(0, sample.size() - 3)}));
    // Not repaired: the recorded length still counts the records that were cut off, so this seed
    // takes the path of a refused file.
    corpus.add("dictionary_read", "header_only.dic", join_input(0, {sample.substr(0, 4046)}));
}

// Looks up three dictionaries by name, and at() throws if one was not built. The order of the two
// parts matters, hence the pair of seeds with the same files swapped.
void add_join_seeds(Corpus& corpus, const std::map<std::string, std::string>& dictionaries) {
    constexpr uint8_t kSameInputTwice = 0x10, kOutputOverFirst = 0x20;
    const std::string& worked = dictionaries.at("worked_example.dic");
    const std::string& cases = dictionaries.at("tabs_and_case.dic");
    const std::string& empty = dictionaries.at("blank_only.dic");
    corpus.add("vocjoin", "worked_and_cases", join_input(0, {worked, cases}));
    corpus.add("vocjoin", "cases_and_worked", join_input(0, {cases, worked}));
    corpus.add("vocjoin", "empty_and_worked", join_input(0, {empty, worked}));
    // The second part is left empty because the option stands in for it: the first file serves as
    // both inputs.
    corpus.add("vocjoin", "worked_twice", join_input(kSameInputTwice, {worked, ""}));
    corpus.add("vocjoin", "output_over_first", join_input(kOutputOverFirst, {worked, cases}));
    // A copy, since the dictionaries are shared by the other seeds and must stay intact. The zero
    // makes the first headword's length invalid.
    std::string damaged = worked;
    damaged[4046] = 0;
    corpus.add("vocjoin", "damaged_second", join_input(0x0C, {worked, damaged}));
    for (const auto& [name, bytes] : dictionaries)
        if (name != "worked_example.dic")
            corpus.add("vocjoin", "worked_and_" + name, join_input(0, {worked, bytes}));
}

// An index and a data text for the headwords and definitions given (UTF-8).
std::pair<std::string, std::string>
dictd_database(const std::vector<std::pair<std::string, std::string>>& entries) {
    // Offsets and lengths count bytes of the UTF-8 text. The index line has to be made before its
    // definition is appended, because the size of the data at that moment is the offset. A first
    // definition of 33 bytes gets offset A and length h, and the next one starts at h.
    std::string index, data;
    for (const auto& [word, definition] : entries) {
        index +=
            word + "\t" + dictd_number(data.size()) + "\t" + dictd_number(definition.size()) + "\n";
        data += definition;
    }
    return {index, data};
}

std::string gunzip(const std::string& bytes) {
    z_stream stream{};
    // 15 is the largest window; adding 32 makes zlib recognise a gzip or a zlib header by itself.
    inflateInit2(&stream, 15 + 32);
    std::string out;
    char buffer[65536];
    // zlib declares its input pointer without const; inflate does not write through it.
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    stream.avail_in = uInt(bytes.size());
    int result = Z_OK;
    // Runs until the end of the stream or an error. Errors are not reported: the caller gets
    // whatever was decompressed up to then.
    while (result == Z_OK) {
        stream.next_out = reinterpret_cast<Bytef*>(buffer);
        stream.avail_out = sizeof buffer;
        result = inflate(&stream, Z_NO_FLUSH);
        // avail_out is the room left in the buffer, so the difference is what this round produced;
        // the last round usually fills it partly.
        out.append(buffer, sizeof buffer - stream.avail_out);
    }
    inflateEnd(&stream);
    return out;
}

// The first entries of an installed dictd database, with their offsets made to fit.
std::optional<std::pair<std::string, std::string>> installed_dictd_slice(size_t count) {
    const std::string base = "/usr/share/dictd/freedict-eng-rus";
    // On a machine without this database the seed is left out, so the corpus can differ from one
    // machine to another.
    if (!fuzz::file_exists(base + ".index")) return std::nullopt;
    const std::string index = fuzz::read_file(base + ".index");
    const std::string data = gunzip(fuzz::read_file(base + ".dict.dz"));
    std::vector<std::pair<std::string, std::string>> entries;
    size_t at = 0;
    static const std::string kDigits =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    // The inverse of dictd_number: "BA" gives 1 * 64 + 0 = 64.
    auto number = [&](const std::string& text) {
        uint64_t value = 0;
        for (char c : text)
            value = value * 64 + kDigits.find(c);
        return value;
    };
    while (entries.size() < count && at < index.size()) {
        size_t end = index.find('\n', at);
        std::string line = index.substr(at, end - at);
        at = end + 1;
        // A line is headword, tab, offset, tab, length; the two tabs found here bound the three
        // fields.
        size_t tab1 = line.find('\t'), tab2 = line.find('\t', tab1 + 1);
        uint64_t offset = number(line.substr(tab1 + 1, tab2 - tab1 - 1));
        uint64_t length = number(line.substr(tab2 + 1));
        entries.emplace_back(line.substr(0, tab1), data.substr(offset, length));
    }
    // The definitions were cut from all over the large file. Building the database anew packs them
    // together and counts their offsets from 0, so the slice needs none of the remaining data.
    return dictd_database(entries);
}

void add_dictd_seeds(Corpus& corpus) {
    constexpr uint8_t kDataCompressed = 0x01;
    // Beside two plain words: an entry with the database's own name, a definition line of 700
    // letters and a headword of 50.
    auto [index, data] = dictd_database(
        {{"00databaseshort", "00databaseshort\n   Seed database\n"},
         {"cat", "cat [k\xC3\xA6t]\n   \xD0\xBA\xD0\xBE\xD1\x82\n"},
         {"dog", "dog\n   \xD1\x81\xD0\xBE\xD0\xB1\xD0\xB0\xD0\xBA\xD0\xB0\n   a dog\n"},
         {"long", "long\n   " + std::string(700, 'x') + "\n"},
         {std::string(50, 'w'), "word\n"}});
    corpus.add("vocimport_dictd", "small", join_input(0, {index, data}));
    // The data part stays plain text here too. The option asks for the compression, so the fuzzer
    // can still change the text itself.
    corpus.add("vocimport_dictd", "small_compressed", join_input(kDataCompressed, {index, data}));
    // A fourth column after the length. Offset A is 0 and length E is 4, which covers "Cat" and
    // its line feed.
    corpus.add("vocimport_dictd", "four_columns",
               join_input(0, {"cat\tA\tE\tCat\n", "Cat\n  \xD0\xBA\xD0\xBE\xD1\x82\n"}));
    // ZZ is 25 * 64 + 25 = 1625, far beyond the five bytes of data.
    corpus.add("vocimport_dictd", "past_the_end", join_input(0, {"cat\tA\tZZ\n", "short"}));
    if (auto slice = installed_dictd_slice(60))
        corpus.add("vocimport_dictd", "freedict_slice",
                   join_input(kDataCompressed, {slice->first, slice->second}));
}

// The most significant byte comes first, and bits above the width asked for are dropped: 258 in 4
// bytes is 00 00 01 02.
std::string big_endian(uint64_t value, int bytes) {
    std::string out;
    for (int i = bytes - 1; i >= 0; --i)
        out.push_back(char((value >> (8 * i)) & 0xFF));
    return out;
}

struct StarDict {
    std::string ifo, idx, dict, syn;
};

// Words with their data; sametypesequence as given (empty: typed fields).
StarDict stardict(const std::vector<std::pair<std::string, std::string>>& words,
                  const std::string& same_type_sequence, int offset_bits,
                  const std::vector<std::pair<std::string, uint32_t>>& synonyms) {
    // An idx entry is the word, a zero byte, the offset and the 4-byte size; the offset is the
    // size of dict before this word's data is added. With 32-bit offsets "cat" and "dog" take 4 +
    // 4 + 4 bytes each, 24 in all.
    StarDict files;
    for (const auto& [word, data] : words) {
        files.idx += word + std::string(1, '\0') + big_endian(files.dict.size(), offset_bits / 8) +
                     big_endian(data.size(), 4);
        files.dict += data;
    }
    // A synonym points at its word by position in idx, from 0: in the synonyms seed "kitty" with 0
    // leads to "cat" and "hound" with 1 to "dog".
    for (const auto& [word, target] : synonyms)
        files.syn += word + std::string(1, '\0') + big_endian(target, 4);
    // Made after the loops because it records the final size of idx, which must agree with the
    // bytes written.
    files.ifo =
        "StarDict's dict ifo file\nversion=" + std::string(offset_bits == 64 ? "3.0.0" : "2.4.2") +
        "\nbookname=seed\n" + "wordcount=" + std::to_string(words.size()) +
        "\nidxfilesize=" + std::to_string(files.idx.size()) + "\n";
    // Tells the reader that offsets take 8 bytes; without this line they are taken as 4, and the
    // entries of idx would be read out of step.
    if (offset_bits == 64) files.ifo += "idxoffsetbits=64\n";
    if (!same_type_sequence.empty()) files.ifo += "sametypesequence=" + same_type_sequence + "\n";
    if (!synonyms.empty()) files.ifo += "synwordcount=" + std::to_string(synonyms.size()) + "\n";
    return files;
}

void add_stardict_seeds(Corpus& corpus) {
    constexpr uint8_t kWithSynonyms = 0x01, kIdxCompressed = 0x02, kDictCompressed = 0x04;
    const std::string kot = "\xD0\xBA\xD0\xBE\xD1\x82";
    // All four files go in, in this order, even when syn is empty, because the target tells them
    // apart by position.
    auto add = [&](const std::string& name, uint8_t options, const StarDict& files) {
        corpus.add("vocimport_stardict", name,
                   join_input(options, {files.ifo, files.idx, files.dict, files.syn}));
    };
    const StarDict plain = stardict({{"cat", kot}, {"dog", "a dog\nof sorts"}}, "m", 32, {});
    add("plain", 0, plain);
    add("compressed", kIdxCompressed | kDictCompressed, plain);
    // Without a sametypesequence each field names its own type. A lower-case type runs to a zero
    // byte; an upper-case one such as W has a 4-byte size in front, here 3 for "abc".
    add("typed_fields", 0,
        stardict({{"cat", "m" + kot + std::string(1, '\0') + "h<b>big</b> &amp; &#1082;" +
                              std::string(1, '\0')},
                  {"pic", "W" + big_endian(3, 4) + "abc" + "t[k]" + std::string(1, '\0')}},
                 "", 32, {}));
    // Also the seed with 64-bit offsets, so it covers the wider idx entries together with the
    // markup.
    add("markup", 0,
        stardict({{"cat", "<k>cat</k><br>kot &lt;x&gt;"}, {"dog", "<i>dog</i>"}}, "x", 64, {}));
    add("synonyms", kWithSynonyms,
        stardict({{"cat", kot}, {"dog", "pes"}}, "m", 32, {{"kitty", 0}, {"hound", 1}}));
    // Two types in one sequence: the first field ends with a zero byte, while the last has none,
    // since its end follows from the size of the data.
    add("pango_and_phonetics", 0,
        stardict({{"cat", "k\xC3\xA6t" + std::string(1, '\0') + "<span>kot</span>"}}, "tg", 32,
                 {}));
}

void add_script_seeds(Corpus& corpus) {
    // The script is the whole input, with no option byte and no separators, so join_input is not
    // used for this target.
    corpus.add("script_parser", "session",
               "# a look-up\nadapter vga\nmode 3\nrows 25\ndos 3.30\ntext page.txt\n"
               "cursor 0 3\nstart WORDS\nkey Alt-Space\nwait 2\ntype \xD0\xB4\xD0\xBE\xD0\xBC\n"
               "screen\nattrs\ncursor?\nkey Ctrl-Enter\ntyped\ntone?\nexit?\n");
    corpus.add("script_parser", "keys",
               "key Esc\nkey Shift-Tab\nkey Ctrl-Alt-Del\nkey F10\nkey PgDn\nkey a\nkey \xD0\x96\n"
               "key Ctrl-L\r\nhide-cursor\nstart\n");
    corpus.add("script_parser", "faulty", "mode 3\nrows 30\nscreen\n");
    corpus.add("script_parser", "crlf_and_blanks",
               "\r\n   \r\n# note\r\nwait 10\r\ntype  a b \r\n");
}

// The terminal target's input is a stream of choices: 0, a length and that many bytes write them
// as the program's output; 5 and three bytes resize the screen; 6, a length and bytes are keys.
std::string program_writes(const std::string& bytes) {
    std::string out;
    // The length has to fit in one byte, so long output is cut into pieces of 64: 70 bytes become
    // 0, 64 and 64 bytes, then 0, 6 and 6 bytes. An escape sequence may be split between two
    // pieces.
    for (size_t at = 0; at < bytes.size(); at += 64) {
        std::string piece = bytes.substr(at, 64);
        out += '\0';
        out += char(piece.size());
        out += piece;
    }
    return out;
}

// Sizes are sent less one, and a width above 150 spills into a second byte: 80 columns are sent as
// 79 and 0, 300 columns as 149 and 150.
std::string resized_to(int rows, int columns) {
    return std::string{'\x05', char(rows - 1), char(std::min(columns - 1, 149)),
                       char(std::max(columns - 150, 0))};
}

void add_terminal_seeds(Corpus& corpus) {
    auto add = [&](const std::string& name, const std::string& input) {
        corpus.add("terminal_output", name, input);
    };
    // Each round adds an argument and its separator, so the final m follows a semicolon and an
    // empty argument.
    std::string seventeen = "\x1b[";
    for (int i = 0; i < 17; ++i)
        seventeen += "1;";
    add("sgr_with_reset", program_writes("\x1b[0;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1mX\n"));
    add("seventeen_arguments", program_writes(seventeen + "m"));
    add("sub_arguments", program_writes("\x1b[;;;;;;4:;3::::;;;m"));
    // The literal is split before the 4, which is a hexadecimal digit and would otherwise be taken
    // into the escape \x9d.
    add("insert_then_c1", program_writes("\x1b[4h\xc2\x9d"
                                         "4"));
    // A combining accent with no character before it, then a request to repeat the last character.
    add("mark_then_rep", program_writes("\xcc\x81\x1b[b"));
    add("apc", program_writes("\x1b_APC-payload\x1b\\"));
    // Saves the cursor state while line drawing is selected, switches to ASCII and restores it, so
    // the three q must come out as lines.
    add("line_drawing_restored", program_writes("\x1b(0\x1b"
                                                "7\x1b(B\x1b"
                                                "8qqq"));
    add("column_mode", program_writes("rows\r\n\x1b[?3h\x1b[?3l"));
    // The resizes happen while the alternate screen is in use, down to a single cell, where a
    // character two columns wide cannot fit.
    add("resizes", program_writes("\x1b[?1049h\xe4\xb8\xad\xd0\xb4\r\n") + resized_to(1, 1) +
                       program_writes("\xe4\xb8\xad x\r\n") + resized_to(100, 300) +
                       resized_to(24, 80) + program_writes("\x1b[?1049l"));
    // The length 5 covers a two-byte letter and the three bytes of the Up key.
    add("keys", std::string{'\x06', '\x05'} + "\xd1\x82\x1b[A" + std::string{'\x07'});
}

} // namespace

// An entry in parts as VocImport writes them, beside equal keys and longer headwords; and enough
// entries for an index step above 1.
void add_lookup_seeds(Corpus& corpus) {
    // "High" and "high" differ only in case, and the other headwords all begin with the same
    // letters, so a search for "hig" or "HIGH" has several neighbours to choose between.
    const std::string parts = entries_source({{"High", "high"},
                                              {"high", "1. a. 1) tall"},
                                              {"high  (2)", "2) loud 2. adv."},
                                              {"high  (3)", "II [haI] n."},
                                              {"high jump", "jump"},
                                              {"higher", "more"}});
    if (std::optional<std::string> built = built_dictionary(parts))
        corpus.add("zant_lookup", "parts.dic", join_input(0, {*built, "HIGH\nhigh jump\nhig"}));
    // The words searched include prefixes shared by many entries (word1, word15), and "a" and
    // "zzz", which fall before the first and after the last headword.
    if (std::optional<std::string> built = built_dictionary(numbered_source(3000)))
        corpus.add("zant_lookup", "numbered_3000.dic",
                   join_input(0, {*built, "word1\nword2999\nword3000\nword15\nzzz\na"}));
}

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_corpus ROOT CORPUS\n");
        return 2;
    }
    const fs::path root = argv[1];
    Corpus corpus(argv[2]);
    std::map<std::string, std::string> sources = fixture_sources(root);
    // merge keeps the entry already present, so a fixture takes precedence over an edge text of
    // the same name.
    sources.merge(edge_sources());
    std::map<std::string, std::string> dictionaries;
    // Every source becomes a seed for VocMake, refused or not; those it accepts also give a
    // dictionary, renamed from .txt to .dic. The functions below rely on this map being complete.
    for (const auto& [name, text] : sources) {
        corpus.add("vocmake_source", name, join_input(0, {text}));
        if (std::optional<std::string> built = built_dictionary(text))
            dictionaries[fs::path(name).replace_extension(".dic").string()] = *built;
    }
    corpus.add(
        "vocmake_source", "with_titles",
        join_input(0x03, {sources.at("worked_example.txt"),
                          "\xD0\xA1\xD0\xBB\xD0\xBE\xD0\xB2\xD0\xBE", std::string(20, 'T')}));
    add_dictionary_seeds(corpus, dictionaries);
    add_join_seeds(corpus, dictionaries);
    add_dictd_seeds(corpus);
    add_stardict_seeds(corpus);
    add_script_seeds(corpus);
    add_lookup_seeds(corpus);
    add_terminal_seeds(corpus);
    corpus.report();
    return 0;
}
