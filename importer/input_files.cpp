#include "importer/input_files.h"

#include "importer/dictd_reader.h"
#include "importer/file_bytes.h"
#include "importer/import_error.h"
#include "importer/messages.h"
#include "importer/stardict_reader.h"

#include <algorithm>
#include <array>
#include <span>

namespace importer {

namespace {

struct InputFormat {
    std::string_view name;
    std::string_view marker; // the file that makes NAME a dictionary of the format
    // The suffixes of its files; of a suffix that several formats share (".dict") the formats
    // are tried in their order in kFormats.
    std::span<const std::string_view> suffixes;
    // The files of the dictionary NAME and their reading, the format's name left to the caller;
    // throws ImportError naming a file that is missing.
    InputFiles (*files_of)(const std::string& base);
};

// The uncompressed file wins when both exist, and the error names the uncompressed one when
// neither does.
std::string first_existing(const std::string& base, std::string_view plain,
                           std::string_view compressed) {
    const std::string name = base + std::string(plain);
    if (file_exists(name)) return name;
    const std::string other = base + std::string(compressed);
    if (file_exists(other)) return other;
    throw ImportError(message::kFileNotFound, name);
}

constexpr std::string_view kDictdSuffixes[] = {".index", ".dict", ".dict.dz"};

InputFiles dictd_files(const std::string& base) {
    const DictdFiles files{base + ".index", first_existing(base, ".dict", ".dict.dz")};
    return {
        {}, {files.index, files.data}, [files](const EntrySink& sink) { read_dictd(files, sink); }};
}

constexpr std::string_view kStarDictSuffixes[] = {".ifo",  ".idx",     ".idx.gz",
                                                  ".dict", ".dict.dz", ".syn"};

InputFiles stardict_files(const std::string& base) {
    const StarDictFiles files{base + ".ifo", first_existing(base, ".idx", ".idx.gz"),
                              first_existing(base, ".dict", ".dict.dz"), base + ".syn"};
    std::vector<std::string> existing = {files.ifo, files.idx, files.dict};
    if (file_exists(files.syn)) existing.push_back(files.syn);
    return {
        {}, std::move(existing), [files](const EntrySink& sink) { read_stardict(files, sink); }};
}

// In the order in which they are tried on a name that names no format.
constexpr std::array<InputFormat, 2> kFormats = {{
    {"StarDict", ".ifo", kStarDictSuffixes, stardict_files},
    {"dictd", ".index", kDictdSuffixes, dictd_files},
}};

// A name that a dictionary's files may have: INPUT itself, or INPUT without a suffix of a format.
struct Candidate {
    std::string base;
    std::string_view suffix; // empty for INPUT itself
};

bool names(const InputFormat& format, std::string_view suffix) {
    return suffix.empty() || std::ranges::find(format.suffixes, suffix) != format.suffixes.end();
}

// INPUT itself as the name without extension, then INPUT without the longest suffix it ends in,
// so that ".dict.dz" is not taken for a shorter one.
std::vector<Candidate> candidates_of(const std::string& input) {
    std::string_view longest;
    for (const InputFormat& format : kFormats) {
        for (std::string_view suffix : format.suffixes) {
            if (input.size() > suffix.size() && input.ends_with(suffix) &&
                suffix.size() > longest.size())
                longest = suffix;
        }
    }
    std::vector<Candidate> candidates{{input, {}}};
    if (!longest.empty())
        candidates.push_back({input.substr(0, input.size() - longest.size()), longest});
    return candidates;
}

} // namespace

InputFiles locate_input(const std::string& input) {
    for (const Candidate& candidate : candidates_of(input)) {
        for (const InputFormat& format : kFormats) {
            if (names(format, candidate.suffix) &&
                file_exists(candidate.base + std::string(format.marker))) {
                InputFiles found = format.files_of(candidate.base);
                found.format = format.name;
                return found;
            }
        }
    }
    if (file_exists(input)) throw ImportError(message::kUnknownFormat, input);
    throw ImportError(message::kFileNotFound, input);
}

} // namespace importer
