#include "importer/console.h"

#include "importer/messages.h"

#include <cstdlib>
#include <string>

namespace importer {

namespace {

constexpr char kBell = '\a';
constexpr std::size_t kProgressStep = 250; // counts between two updates of the progress line

void put(std::FILE* out, std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), out);
}

void put(std::FILE* out, std::size_t number) {
    put(out, std::to_string(number));
}

} // namespace

void Console::progress(std::size_t read) {
    if (read % kProgressStep == 0) show_count(read);
}

void Console::show_count(std::size_t read) {
    if (!terminal_ || read == shown_) return;
    put(out_, message::kProgress);
    put(out_, read);
    std::fflush(out_);
    shown_ = read;
}

void Console::end_progress_line() {
    if (shown_ == 0) return;
    put(out_, "\n");
    shown_ = 0;
}

void Console::summary(const ImportCounts& counts) {
    show_count(counts.read);
    end_progress_line();
    put(out_, message::kSummaryRead);
    put(out_, counts.read);
    put(out_, message::kSummaryWritten);
    put(out_, counts.written);
    put(out_, message::kSummaryCut);
    put(out_, counts.cut);
    put(out_, message::kSummarySkipped);
    put(out_, counts.skipped);
    if (counts.over_limit > 0) {
        put(out_, message::kSummaryOverLimit);
        put(out_, kEntryLimit);
        put(out_, message::kSummaryOverLimitCount);
        put(out_, counts.over_limit);
    }
    put(out_, "\n");
    std::fflush(out_);
}

void Console::fatal(std::string_view text) {
    end_progress_line();
    std::fputc(kBell, out_);
    put(out_, text);
    put(out_, "\n");
    std::fflush(out_);
    std::exit(1);
}

} // namespace importer
