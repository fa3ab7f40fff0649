#include "lister/list_dictionary.h"

#include "dictionary/argument_text.h"
#include "dictionary/console.h"
#include "dictionary/dictionary_file.h"
#include "dictionary/host_file.h"
#include "dictionary/same_file.h"
#include "dictionary/tool_messages.h"

#include <string>

namespace lister {

namespace {

using dictionary::console::fatal_error;
namespace message = dictionary::message;

constexpr int kArguments = 2;
constexpr uint8_t kTextLineEnd[] = {'\r', '\n'};

void open_checked(dictionary::HostFile& file, const std::string& name,
                  dictionary::DictionaryHeader& header) {
    switch (dictionary::open_dictionary(file, name.c_str(), header)) {
    case dictionary::OpenResult::opened:
        return;
    case dictionary::OpenResult::cannot_open:
        fatal_error(message::kCannotOpen, name);
    case dictionary::OpenResult::bad_structure:
        fatal_error(message::kBadStructure, name);
    }
}

// Headword and line end, translation, then the record's line end and the empty line.
bool write_entry(dictionary::File& text, const dictionary::DictionaryRecord& record) {
    return text.write(record.word.data(), uint16_t(record.word.length())) &&
           text.write(kTextLineEnd, sizeof kTextLineEnd) &&
           text.write(record.translation, record.translation_length) &&
           text.write(kTextLineEnd, sizeof kTextLineEnd) &&
           text.write(kTextLineEnd, sizeof kTextLineEnd);
}

} // namespace

int run(int argc, char** argv) {
    if (argc - 1 != kArguments) fatal_error(message::kListUsage);
    const std::string dictionary_name = dictionary::with_default_extension(argv[1]);
    const std::string text_name = argv[2];

    dictionary::HostFile source;
    dictionary::DictionaryHeader header;
    open_checked(source, dictionary_name, header);

    // Making the text empties it: were it the dictionary, the listing would destroy what it lists.
    if (dictionary::names_open_file(text_name.c_str(), source.descriptor()))
        fatal_error(message::kTextIsDictionary, text_name);
    dictionary::HostFile text;
    if (!text.open(text_name.c_str(), dictionary::OpenMode::create))
        fatal_error(message::kCannotOpen, text_name);

    bool written = true;
    dictionary::DictionaryRecord record;
    const uint16_t count = header.record_count.get();
    for (uint32_t n = 1; n <= count; ++n) {
        dictionary::console::write(message::kRecordsDone);
        dictionary::console::write_number(n);
        bool read = dictionary::read_record(source, record);
        if (!read || !written) fatal_error(message::kIoError);
        written = write_entry(text, record);
    }
    source.close();
    // The last record's lines and the close of the text are checked as well: a listing that did
    // not reach the disk must not end as a success.
    if (!text.close() || !written) fatal_error(message::kIoError);
    return 0;
}

} // namespace lister
