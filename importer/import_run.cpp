#include "importer/import_run.h"

#include "dictionary/text.h"
#include "importer/entry_conversion.h"
#include "importer/record_split.h"

#include <algorithm>
#include <map>
#include <utility>

namespace importer {

namespace {

// A converted entry with the entries of the same sort key that were joined to it.
struct Pending {
    ConvertedEntry entry;
    // Input entries this one stands for, added to the counters when it is written or refused. 0
    // marks an entry already joined to another; it stays in the vector so that the indices of the
    // others remain valid.
    std::size_t members = 1;
};

void take_entry(const RawEntry& raw, Transliteration& how, ImportCounts& counts,
                std::vector<Pending>& pending) {
    ++counts.read;
    ConvertedEntry converted = convert_entry(raw, how);
    if (raw.information || converted.empty) {
        ++counts.skipped;
    } else {
        pending.push_back({std::move(converted)});
    }
}

// The headword as VocMake compares it (its padding aside).
std::string sort_key(const std::string& headword) {
    std::string key = headword;
    for (char& c : key)
        c = static_cast<char>(dictionary::fold_upper(static_cast<uint8_t>(c)));
    return key;
}

// Adds `later` to the end of `first`: its headword, then its translation, as a new homonym.
void join(Pending& first, Pending& later) {
    Translation& into = first.entry.translation;
    const Translation& from = later.entry.translation;
    into.text += ' ';
    // The offset is taken after the space because record_end() ends a record at offset - 1. With
    // "abc" in `first` and "High" joined, the homonym starts at 4 and `shift` becomes 9, so a
    // division at 6 of the later text moves to 15.
    into.divisions.push_back({into.text.size(), Division::homonym});
    into.text += later.entry.headword + ' ';
    const std::size_t shift = into.text.size();
    into.text += from.text;
    for (const DivisionStart& at : from.divisions)
        into.divisions.push_back({at.offset + shift, at.division});
    first.entry.headword_cut = first.entry.headword_cut || later.entry.headword_cut;
    first.members += later.members;
    later.members = 0;
}

// Latin and Russian capitals of CP866, Ё among them.
bool has_capital(const std::string& headword) {
    return std::any_of(headword.begin(), headword.end(), [](char c) {
        const auto b = static_cast<uint8_t>(c);
        return (b >= 'A' && b <= 'Z') || (b >= 0x80 && b <= 0x9F) || b == 0xF0;
    });
}

// Joins the entries of one sort key where one of them would take more than a record. The entry in
// lower case, where there is one, goes first and names the joined record: a reader means the common
// word ("may") more often than the name ("May"), which follows it under its own headword.
void join_equal_headwords(std::vector<Pending>& pending) {
    std::map<std::string, std::vector<std::size_t>> by_key;
    for (std::size_t i = 0; i < pending.size(); ++i)
        by_key[sort_key(pending[i].entry.headword)].push_back(i);
    for (const auto& [key, members] : by_key) {
        const bool long_member = std::any_of(members.begin(), members.end(), [&](std::size_t i) {
            return pending[i].entry.translation.text.size() > kTranslationLimit;
        });
        if (members.size() < 2 || !long_member) continue;
        const auto lower = std::find_if(members.begin(), members.end(), [&](std::size_t i) {
            return !has_capital(pending[i].entry.headword);
        });
        if (lower != members.end()) std::swap(pending[members.front()], pending[*lower]);
        for (std::size_t m = 1; m < members.size(); ++m)
            join(pending[members.front()], pending[members[m]]);
    }
}

// The records of one entry; `cut` is set when its parts cannot be given headwords of their own.
std::vector<SourceEntry> records_of(const ConvertedEntry& entry, bool& cut) {
    std::vector<std::string> texts = split_translation(entry.translation);
    cut = entry.headword_cut;
    // Testing the last part is enough, since zero padding gives every part's headword the same
    // length. With 2 to 9 parts the suffix adds 5 characters, so headwords of up to 35 fit
    // kHeadwordLimit; for a longer one just the first record is kept.
    if (texts.size() > 1 &&
        continuation_headword(entry.headword, texts.size(), texts.size()).empty()) {
        texts.resize(1);
        cut = true;
    }
    std::vector<SourceEntry> records;
    for (std::size_t part = 1; part <= texts.size(); ++part) {
        records.push_back(
            {part == 1 ? entry.headword : continuation_headword(entry.headword, part, texts.size()),
             std::move(texts[part - 1])});
    }
    return records;
}

void write_records(std::vector<Pending>& pending, ImportResult& result) {
    ImportCounts& counts = result.counts;
    bool full = false;
    for (Pending& entry : pending) {
        if (entry.members == 0) continue;
        bool cut = false;
        std::vector<SourceEntry> records = records_of(entry.entry, cut);
        // Once set, `full` stays set, so a short entry after the refused one is not squeezed in.
        // Reaching kRecordLimit exactly is still accepted.
        full = full || result.entries.size() + records.size() > kRecordLimit;
        if (full) {
            counts.over_limit += entry.members;
            continue;
        }
        counts.written += entry.members;
        if (records.size() > 1) ++counts.split;
        if (cut) ++counts.cut;
        for (SourceEntry& record : records)
            result.entries.push_back(std::move(record));
    }
    counts.records = result.entries.size();
}

} // namespace

void read_entries(const InputFiles& files, const EntrySink& sink) {
    files.read(sink);
}

ImportResult import_dictionary(const InputFiles& files, const ProgressReport& progress,
                               PhoneticTable phonetic) {
    ImportResult result;
    std::vector<Pending> pending;
    Transliteration how{phonetic};
    read_entries(files, [&](const RawEntry& raw) {
        take_entry(raw, how, result.counts, pending);
        progress(result.counts.read);
    });
    result.counts.dropped = how.dropped;
    join_equal_headwords(pending);
    write_records(pending, result);
    return result;
}

} // namespace importer
