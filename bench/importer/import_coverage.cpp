// How much of a dictionary's text VocImport brings over, and the senses of ten common words:
//   import_coverage [INPUT]   (default: Debian's Mueller dictionary)
// "cut" is what the dictionary would hold if every entry were cut to one record of 512 bytes.
#include "importer/import_error.h"
#include "importer/import_run.h"
#include "importer/input_files.h"
#include "importer/record_split.h"
#include "importer/text_coverage.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr const char* kDefaultInput = "/usr/share/dictd/mueller7";
constexpr const char* kCommonWords[] = {"house", "run",   "set",  "light", "table",
                                        "go",    "water", "book", "time",  "love"};

// An empty source counts as fully kept, which also avoids dividing zero by zero; otherwise 3 kept
// of 4 gives 75.0.
double percent(const importer::Share& share) {
    return share.source == 0 ? 100.0 : 100.0 * double(share.kept) / double(share.source);
}

// Every entry's records joined again and cut to one record.
std::vector<importer::SourceEntry> cut_records(const std::vector<importer::SourceEntry>& all) {
    std::vector<importer::SourceEntry> cut;
    for (const importer::SourceEntry& record : all) {
        // Relies on the order of the records: a continuation must come after its entry's first
        // record, and the very first record must not be a continuation, since cut.back() needs an
        // element.
        if (!importer::is_continuation(record.headword)) {
            cut.push_back(record);
        } else {
            cut.back().translation += " " + record.translation;
        }
    }
    // The cut waits until all pieces are joined, so the limit applies to the whole entry and not
    // to each piece. std::min keeps shorter translations as they are, because resize to a larger
    // size would pad them with NUL characters.
    for (importer::SourceEntry& record : cut)
        record.translation.resize(std::min(record.translation.size(), importer::kTranslationLimit));
    return cut;
}

} // namespace

int main(int argc, char** argv) {
    const std::string input = argc > 1 ? argv[1] : kDefaultInput;
    try {
        const importer::InputFiles files = importer::locate_input(input);
        std::vector<importer::RawEntry> source;
        // The raw entries are kept as the yardstick: both the full import and the cut version are
        // measured against them below.
        importer::read_entries(files,
                               [&](const importer::RawEntry& raw) { source.push_back(raw); });
        const importer::ImportResult result =
            importer::import_dictionary(files, [](std::size_t) {});
        // Built from the imported records, not from the raw source, so the two shares differ only
        // by what the cut drops.
        const std::vector<importer::SourceEntry> cut = cut_records(result.entries);
        const importer::Share all = importer::text_share(source, result.entries);
        const importer::Share first = importer::text_share(source, cut);
        std::printf("%s: %zu entries, %zu records, %zu entries split\n", input.c_str(),
                    result.counts.written, result.counts.records, result.counts.split);
        std::printf("letters and digits of the definitions: %zu; in the records: %zu (%.2f%%); "
                    "cut to one record: %zu (%.2f%%)\n",
                    all.source, all.kept, percent(all), first.kept, percent(first));
        std::printf("%-8s %8s %8s %8s\n", "word", "source", "records", "cut");
        for (const char* word : kCommonWords) {
            // The source column comes from this call; of the cut version's share only the kept
            // count is printed.
            const importer::Share senses = importer::senses_of(word, source, result.entries);
            const importer::Share first_only = importer::senses_of(word, source, cut);
            std::printf("%-8s %8zu %8zu %8zu\n", word, senses.source, senses.kept, first_only.kept);
        }
    } catch (const importer::ImportError& error) {
        // An import failure is reported on standard output, with exit status 1; other exceptions
        // are not caught here.
        std::printf("%s\n", error.what());
        return 1;
    }
    return 0;
}
