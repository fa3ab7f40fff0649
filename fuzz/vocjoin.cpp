// Two dictionary files of arbitrary bytes merged by VocJoin. The merge that the inputs call for
// is worked out here from the inputs themselves: on success the new file holds exactly those
// records in that order; on failure it does not pass the header check; the inputs never change.
#include "dictionary/dictionary_file.h"
#include "dictionary/host_file.h"
#include "dictionary/text.h"
#include "dictionary/tool_messages.h"
#include "fuzz/dictionary_fixups.h"
#include "fuzz/fuzz_input.h"
#include "fuzz/in_process_tool.h"
#include "fuzz/scratch.h"
#include "fuzz/targets.h"

#include <algorithm>

namespace fuzz {

namespace {

namespace message = dictionary::message;

// Bits 0 and 1 repair the first input, bits 2 and 3 the second.
constexpr int kSecondRepairShift = 2;
// VocJoin gets A.DIC as both inputs; B.DIC is still written and must still come out unchanged.
constexpr uint8_t kSameInputTwice = 0x10;
// The output is named A.DIC, which is an input with or without kSameInputTwice, so a refusal is
// the expected outcome.
constexpr uint8_t kOutputOverFirst = 0x20;

// One input as the reference merge sees it. keys[i] belongs to records[i], so the two vectors grow
// together. When all_records is false, records holds just those read before the one that stopped
// the reading, and vocjoin() does not merge them.
struct Input {
    std::string name;
    dictionary::OpenResult opened = dictionary::OpenResult::cannot_open;
    dictionary::DictionaryHeader header{};
    std::vector<PlainRecord> records;      // headwords as VocJoin writes them: trimmed
    std::vector<dictionary::SortKey> keys; // of the trimmed headwords
    bool all_records = false;
};

// Leaves three states for vocjoin() to tell apart: the file did not open as a dictionary, it
// opened but a record is damaged (all_records false), or the merge can be worked out (all_records
// true).
Input read_input(const std::string& directory, const std::string& name) {
    Input input;
    input.name = name;
    dictionary::HostFile file;
    const std::string path = directory + "/" + name;
    input.opened = dictionary::open_dictionary(file, path.c_str(), input.header);
    if (input.opened != dictionary::OpenResult::opened) return input;
    dictionary::DictionaryRecord record;
    for (uint32_t n = 0; n < input.header.record_count.get(); ++n) {
        if (!dictionary::read_record(file, record)) return input;
        // Written trimmed it would have no headword at all: a damaged record.
        dictionary::trim_spaces(record.word);
        if (record.word.empty()) return input;
        // Made after the trimming, so that the merge compares headwords as they are written.
        input.keys.push_back(dictionary::make_sort_key(record.word));
        input.records.push_back(
            {std::string(reinterpret_cast<const char*>(record.word.data()), record.word.length()),
             std::string(reinterpret_cast<const char*>(record.translation),
                         record.translation_length)});
    }
    // Reached with a record_count of 0 too: an empty dictionary is a sound input that adds nothing
    // to the merge.
    input.all_records = true;
    return input;
}

// Both in order of their keys; on equal keys the second input's record first.
std::vector<PlainRecord> merged(const Input& first, const Input& second) {
    std::vector<PlainRecord> out;
    size_t i = 0, j = 0;
    // Compares the two front records and does not sort, since arbitrary inputs need not be in
    // order: with keys c, a in the first and b in the second the result is b, c, a.
    while (i < first.records.size() && j < second.records.size()) {
        if (dictionary::compare_sort_keys(first.keys[i], second.keys[j]) < 0)
            out.push_back(first.records[i++]);
        else
            out.push_back(second.records[j++]);
    }
    // At most one of these two ranges still holds records, because the loop ends when either input
    // is used up.
    out.insert(out.end(), first.records.begin() + long(i), first.records.end());
    out.insert(out.end(), second.records.begin() + long(j), second.records.end());
    return out;
}

// For an input that did not open: a result other than cannot_open is taken for a bad structure.
// The name expected is the full file name, A.DIC, although the command line gives the first input
// as A.
void check_refusal(const ToolOutcome& outcome, const Input& input) {
    const bool cannot_open = input.opened == dictionary::OpenResult::cannot_open;
    check(outcome.failed() &&
              outcome.message == (cannot_open ? bytes_of(message::kCannotOpenSpaced)
                                              : bytes_of(message::kBadInputStructure)) &&
              outcome.name == input.name,
          "an input that fails its check is refused by name, the first input first");
}

void check_merged(const std::string& path, const Input& first, const Input& second) {
    const CompleteDictionary joined = read_complete_dictionary(path);
    check(joined.records == merged(first, second),
          "the new file holds both inputs' records in merged order");
    check(uint8_t(read_file(path).front()) == dictionary::kCheckedEofMark, "byte 0 is 08h");
    check(joined.header.column_width.get() ==
              std::max(first.header.column_width.get(), second.header.column_width.get()),
          "column_width is the larger of the inputs'");
    check(joined.header.title1 == first.header.title1 &&
              joined.header.title2 == first.header.title2,
          "the titles are the first input's");
}

} // namespace

void vocjoin(const uint8_t* data, size_t size) {
    const FuzzInput input = split_input(data, size, 2);
    const std::string& directory = fresh_scratch_directory();
    const std::string first_bytes = repaired_dictionary(input.parts[0], input.options);
    const std::string second_bytes =
        repaired_dictionary(input.parts[1], uint8_t(input.options >> kSecondRepairShift));
    write_file(directory + "/A.DIC", first_bytes);
    write_file(directory + "/B.DIC", second_bytes);
    const bool twice = input.options & kSameInputTwice;
    const bool over_first = input.options & kOutputOverFirst;
    const std::string second_name = twice ? "A.DIC" : "B.DIC";
    const std::string output_name = over_first ? "A.DIC" : "NEW.DIC";

    // Both inputs are read before the tool runs, so the expected merge rests on the bytes as
    // given, whatever the run does to the files.
    const Input first = read_input(directory, "A.DIC");
    const Input second = read_input(directory, second_name);
    const ToolOutcome joined = run_vocjoin(directory, {"A", second_name, output_name});
    check(read_file(directory + "/A.DIC") == first_bytes &&
              read_file(directory + "/B.DIC") == second_bytes,
          "no input is changed");
    // These checks stand in the order of refusal expected from VocJoin: first input, second input,
    // output name, damaged records. If A.DIC and B.DIC are both bad, the message must name A.DIC.
    if (first.opened != dictionary::OpenResult::opened) return check_refusal(joined, first);
    if (second.opened != dictionary::OpenResult::opened) return check_refusal(joined, second);
    if (over_first) {
        check(joined.failed() && joined.message == bytes_of(message::kOutputIsInput),
              "the new file may not be an input");
        return;
    }
    const std::string output = directory + "/" + output_name;
    if (!first.all_records || !second.all_records) {
        check(joined.failed() && joined.message == bytes_of(message::kReadError),
              "a record that does not read, or has no headword, is a read error");
        // A partly written file may remain, so the check is on its header and not on its absence.
        check(!passes_header_check(output), "a merge that failed leaves no valid dictionary");
        return;
    }
    const uint32_t total = uint32_t(first.records.size()) + second.records.size();
    if (total > dictionary::kMaxRecords) return; // not reached by inputs of a fuzzer's size
    check(!joined.failed(), "sound inputs merge");
    check_merged(output, first, second);
}

} // namespace fuzz

ZANT_FUZZ_TARGET(fuzz::vocjoin)
