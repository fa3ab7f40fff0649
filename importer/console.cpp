/*
 * Writes an import's running count, closing summary and failure message to the console. They are
 * tied by shown_, the count last drawn: summary and fatal end an open progress line before their
 * own text. Without a terminal no count is drawn, so that line end is skipped too.
 */
#include "importer/console.h"

#include "dictionary/console.h"
#include "importer/messages.h"

#include <cstdio>

namespace importer {

namespace {

constexpr std::size_t kProgressStep = 250; // counts between two updates of the progress line

namespace console = dictionary::console;

void write_count(std::size_t number) {
    console::write_host(std::to_string(number));
}

} // namespace

void Console::progress(std::size_t read) {
    // With the step at 250, 500 draws and 501 does not; 0 passes too but equals the initial
    // shown_.
    if (read % kProgressStep == 0) show_count(read);
}

void Console::show_count(std::size_t read) {
    if (!terminal_ || read == shown_) return;
    console::write(message::kRecordsDone);
    write_count(read);
    std::fflush(stdout);
    shown_ = read;
}

void Console::end_progress_line() {
    if (shown_ == 0) return;
    console::line_end();
    shown_ = 0;
}

void Console::summary(const ImportCounts& counts) {
    // Catches up with the last entries: if progress last drew 1000, a total of 1030 is shown here.
    show_count(counts.read);
    end_progress_line();
    console::write(message::kSummaryRead);
    write_count(counts.read);
    console::write(message::kSummaryWritten);
    write_count(counts.written);
    console::write(message::kSummarySplit);
    write_count(counts.split);
    console::write(message::kSummaryRecords);
    write_count(counts.records);
    console::write(message::kSummaryCut);
    write_count(counts.cut);
    console::write(message::kSummarySkipped);
    write_count(counts.skipped);
    if (counts.over_limit > 0) {
        console::write(message::kSummaryOverLimit);
        write_count(kRecordLimit);
        console::write(message::kSummaryOverLimitCount);
        write_count(counts.over_limit);
    }
    if (counts.dropped > 0) {
        console::write(message::kSummaryDropped);
        write_count(counts.dropped);
    }
    console::line_end();
    std::fflush(stdout);
}

int Console::fatal(const ImportError& error) {
    end_progress_line();
    // The named reference keeps the bytes alive during the call, which gets only a pointer and a
    // length.
    const std::string& text = error.message_cp866();
    return console::report(console::FatalError{reinterpret_cast<const uint8_t*>(text.data()),
                                               text.size(), error.file_name()});
}

} // namespace importer
