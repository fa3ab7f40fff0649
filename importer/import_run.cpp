#include "importer/import_run.h"

#include "importer/entry_conversion.h"

#include <type_traits>
#include <variant>

namespace importer {

namespace {

void take_entry(const RawEntry& raw, ImportResult& result) {
    ImportCounts& counts = result.counts;
    ++counts.read;
    ConvertedEntry converted = convert_entry(raw);
    if (raw.information || converted.empty) {
        ++counts.skipped;
    } else if (counts.written == kEntryLimit) {
        ++counts.over_limit;
    } else {
        ++counts.written;
        if (converted.cut) ++counts.cut;
        result.entries.push_back(std::move(converted.entry));
    }
}

} // namespace

ImportResult import_dictionary(const InputFiles& files, const ProgressReport& progress) {
    ImportResult result;
    const EntrySink sink = [&](const RawEntry& raw) {
        take_entry(raw, result);
        progress(result.counts.read);
    };
    std::visit(
        [&](const auto& input) {
            if constexpr (std::is_same_v<std::decay_t<decltype(input)>, DictdFiles>) {
                read_dictd(input, sink);
            } else {
                read_stardict(input, sink);
            }
        },
        files);
    return result;
}

} // namespace importer
