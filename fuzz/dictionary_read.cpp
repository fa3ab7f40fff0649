// One dictionary file of arbitrary bytes: opened and read as the tools read it, then listed by
// VocList, whose result must agree with that reading record for record, or, when a record does
// not read, leave no text at all.
#include "dictionary/dictionary_file.h"
#include "dictionary/host_file.h"
#include "dictionary/tool_messages.h"
#include "fuzz/dictionary_fixups.h"
#include "fuzz/fuzz_input.h"
#include "fuzz/in_process_tool.h"
#include "fuzz/scratch.h"
#include "fuzz/targets.h"

namespace fuzz {

namespace {

namespace message = dictionary::message;

// When opened is false the listing means nothing, and when all_records is false it may hold the
// records before the bad one, so a caller must look at both flags before using the text.
struct Reading {
    bool opened = false;
    bool all_records = false;
    std::string listing; // the text VocList owes when all records read
};

// Stops at the first record that does not read and returns with all_records still false. A header
// with a count of 0 skips the loop, so it ends as a success with an empty listing.
Reading read_as_the_tools_do(const std::string& path) {
    Reading reading;
    dictionary::HostFile file;
    dictionary::DictionaryHeader header;
    reading.opened =
        dictionary::open_dictionary(file, path.c_str(), header) == dictionary::OpenResult::opened;
    if (!reading.opened) return reading;
    dictionary::DictionaryRecord record;
    for (uint32_t n = 0; n < header.record_count.get(); ++n) {
        if (!dictionary::read_record(file, record)) return reading;
        // The lengths are checked before the appends below use them to read from the record's
        // buffers; a Violation thrown here ends the run.
        check(record.word.length() >= 1 && record.word.length() <= dictionary::kWordCapacity &&
                  record.translation_length <= dictionary::kTranslationCapacity,
              "a record read stays within its buffers");
        // A word "cat" with translation "c" is owed as cat, CR LF, c, CR LF, CR LF: one line each,
        // then a blank line.
        reading.listing.append(reinterpret_cast<const char*>(record.word.data()),
                               record.word.length());
        reading.listing += "\r\n";
        reading.listing.append(reinterpret_cast<const char*>(record.translation),
                               record.translation_length);
        reading.listing += "\r\n\r\n";
    }
    reading.all_records = true;
    return reading;
}

} // namespace

void dictionary_read(const uint8_t* data, size_t size) {
    const FuzzInput input = split_input(data, size, 1);
    const std::string bytes = repaired_dictionary(input.parts[0], input.options);
    const std::string& directory = fresh_scratch_directory();
    const std::string path = directory + "/D.DIC";
    const std::string listing = directory + "/OUT.TXT";
    write_file(path, bytes);

    const Reading reading = read_as_the_tools_do(path);
    const ToolOutcome listed = run_voclist(directory, {"D", "OUT.TXT"});
    // Compared after both readings, so a change made by either one is caught.
    check(read_file(path) == bytes, "the dictionary is not changed by reading it");
    if (!reading.opened) {
        check(listed.failed() && listed.message == bytes_of(message::kBadStructure) &&
                  listed.name == "D.DIC",
              "a file that fails the check is refused as a bad structure, by name");
        check(!file_exists(listing), "no text file is made for a refused dictionary");
        return;
    }
    // The two flags must differ: all records read means no failure, and a record that did not read
    // means a failure.
    check(listed.failed() != reading.all_records, "VocList succeeds exactly when all records read");
    if (listed.failed()) {
        check(listed.message == bytes_of(message::kIoError),
              "a bad record is an input/output error");
        check(!file_exists(listing), "a listing that failed leaves no text");
        return;
    }
    check(read_file(listing) == reading.listing, "the text holds every record, as read");
}

} // namespace fuzz

ZANT_FUZZ_TARGET(fuzz::dictionary_read)
