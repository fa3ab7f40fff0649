#include "lister/list_dictionary.h"

#include "dictionary/argument_text.h"
#include "dictionary/console.h"
#include "dictionary/dictionary_file.h"
#include "dictionary/host_file.h"
#include "dictionary/replacement_file.h"
#include "dictionary/same_file.h"
#include "dictionary/tool_messages.h"
#include "dictionary/tool_options.h"

#include <string>

namespace lister {

namespace {

using dictionary::console::fatal_error;
namespace message = dictionary::message;

constexpr size_t kArguments = 2;
constexpr std::string_view kUtf8Option = "--utf8";
constexpr uint8_t kTextLineEnd[] = {'\r', '\n'};
constexpr uint8_t kUtf8LineEnd[] = {'\n'};

void open_checked(dictionary::HostFile& file, const std::string& name,
                  dictionary::DictionaryHeader& header) {
    switch (
        dictionary::open_dictionary(file, name.c_str(), header, dictionary::OpenMode::read_only)) {
    case dictionary::OpenResult::opened:
        return;
    case dictionary::OpenResult::cannot_open:
        fatal_error(message::kCannotOpen, name);
    case dictionary::OpenResult::bad_structure:
        fatal_error(message::kBadStructure, name);
    }
}

// Headword and line end, translation, then the record's line end and the empty line: CP866 with
// CR LF, as the DOS tools wrote it, or UTF-8 with LF.
class TextWriter {
  public:
    TextWriter(dictionary::File& text, bool utf8) : text_(text), utf8_(utf8) {}

    bool write_entry(const dictionary::DictionaryRecord& record) {
        return write_text(record.word.data(), record.word.length()) && line_end() &&
               write_text(record.translation, record.translation_length) && line_end() &&
               line_end();
    }

  private:
    bool write_text(const uint8_t* bytes, size_t length) {
        if (!utf8_) return text_.write(bytes, uint16_t(length));
        const std::string converted = dictionary::console::to_utf8(bytes, length);
        return text_.write(converted.data(), uint16_t(converted.size()));
    }
    bool line_end() {
        return utf8_ ? text_.write(kUtf8LineEnd, sizeof kUtf8LineEnd)
                     : text_.write(kTextLineEnd, sizeof kTextLineEnd);
    }

    dictionary::File& text_;
    bool utf8_;
};

// The count of records done, overwriting itself on one line of a terminal; elsewhere (a pipe, a
// file) nothing. The line is ended when the listing ends, however it ends.
class Progress {
  public:
    Progress() : shown_(dictionary::console::shows_progress()) {}
    ~Progress() {
        if (shown_ && started_) dictionary::console::line_end();
    }
    Progress(const Progress&) = delete;
    Progress& operator=(const Progress&) = delete;

    void show(uint32_t n) {
        if (!shown_) return;
        dictionary::console::write(message::kRecordsDone);
        dictionary::console::write_number(n);
        started_ = true;
    }

  private:
    bool shown_;
    bool started_ = false;
};

} // namespace

int run(int argc, char** argv) {
    const dictionary::ToolCommandLine line =
        dictionary::parse_tool_command_line(argc, argv, {kUtf8Option});
    if (dictionary::answer_help_or_version(line, "VocList", message::kListUsage,
                                           {message::kHelpUtf8}))
        return 0;
    dictionary::refuse_unknown_option(line);
    if (line.operands.size() != kArguments) fatal_error(message::kListUsage);
    const std::string dictionary_name = dictionary::with_default_extension(line.operands[0]);
    const std::string& text_name = line.operands[1];

    dictionary::HostFile source;
    dictionary::DictionaryHeader header;
    open_checked(source, dictionary_name, header);

    // The text would take the place of the dictionary, which would be lost.
    if (dictionary::names_open_file(text_name.c_str(), source.descriptor()))
        fatal_error(message::kTextIsDictionary, text_name);
    dictionary::ReplacementFile text;
    if (!text.open(text_name.c_str(), dictionary::OpenMode::create))
        fatal_error(message::kCannotOpen, text_name);

    Progress progress;
    TextWriter writer(text, line.has(kUtf8Option));
    bool written = true;
    dictionary::DictionaryRecord record;
    const uint16_t count = header.record_count.get();
    for (uint32_t n = 1; n <= count; ++n) {
        progress.show(n);
        bool read = dictionary::read_record(source, record);
        if (!read || !written) fatal_error(message::kIoError);
        written = writer.write_entry(record);
    }
    source.close();
    // The last record's lines and the close of the text are checked as well: a listing that did
    // not reach the disk must not end as a success, nor take the place of an earlier one.
    if (!written || !text.close()) fatal_error(message::kIoError);
    return 0;
}

} // namespace lister
