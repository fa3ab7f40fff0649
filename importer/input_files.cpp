/*
 * Turns the name given by the user into the set of files to read. The name is tried first as a
 * base name and then, if it ends in a known suffix, with that suffix removed; the first candidate
 * with a main file (.ifo or .index) decides the format. The companion files are then looked up,
 * and a missing one ends the search with an error instead of moving on to the next candidate.
 */
#include "importer/input_files.h"

#include "importer/file_bytes.h"
#include "importer/import_error.h"
#include "importer/messages.h"

#include <array>
#include <optional>

namespace importer {

namespace {

enum class Format { dictd, stardict };

struct NamedFile {
    std::string_view suffix;
    // The format that files_under() will insist on when the user names a file with this suffix.
    std::optional<Format> format; // nothing: the file (NAME.dict) belongs to both formats
};

// Longer suffixes first, so that ".dict.dz" is not taken for ".dz".
constexpr std::array<NamedFile, 7> kKnownFiles = {{{".dict.dz", std::nullopt},
                                                   {".idx.gz", Format::stardict},
                                                   {".index", Format::dictd},
                                                   {".dict", std::nullopt},
                                                   {".ifo", Format::stardict},
                                                   {".idx", Format::stardict},
                                                   {".syn", Format::stardict}}};

struct Candidate {
    std::string base;
    std::optional<Format> named;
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

InputFiles dictd_files(const std::string& base) {
    return DictdFiles{base + ".index", first_existing(base, ".dict", ".dict.dz")};
}

InputFiles stardict_files(const std::string& base) {
    // The .syn name is filled in without a check because that file is optional; existing_files()
    // tests for it.
    return StarDictFiles{base + ".ifo", first_existing(base, ".idx", ".idx.gz"),
                         first_existing(base, ".dict", ".dict.dz"), base + ".syn"};
}

// INPUT itself as the name without extension, then INPUT without a known suffix.
std::vector<Candidate> candidates_of(const std::string& input) {
    std::vector<Candidate> candidates{{input, std::nullopt}};
    for (const NamedFile& known : kKnownFiles) {
        // The strict comparison keeps the base from becoming empty: ".idx" alone gives no second
        // candidate. "foo.dict.dz" gives "foo" with no format, "foo.idx" gives "foo" as StarDict.
        if (input.size() > known.suffix.size() && input.ends_with(known.suffix)) {
            candidates.push_back(
                {input.substr(0, input.size() - known.suffix.size()), known.format});
            break;
        }
    }
    return candidates;
}

// A named format is binding: for "foo.index" a lone foo.ifo is not accepted. Without one, .ifo is
// tested before .index, which is what makes StarDict win when both are there.
std::optional<InputFiles> files_under(const Candidate& candidate) {
    const bool has_ifo = file_exists(candidate.base + ".ifo");
    const bool has_index = file_exists(candidate.base + ".index");
    if (candidate.named == Format::dictd && has_index) return dictd_files(candidate.base);
    if (candidate.named == Format::stardict && has_ifo) return stardict_files(candidate.base);
    if (!candidate.named && has_ifo) return stardict_files(candidate.base);
    if (!candidate.named && has_index) return dictd_files(candidate.base);
    return std::nullopt;
}

} // namespace

InputFiles locate_input(const std::string& input) {
    for (const Candidate& candidate : candidates_of(input)) {
        if (auto files = files_under(candidate)) return *files;
    }
    // Reached when no candidate had its main file. An existing "foo.dict" with neither foo.ifo nor
    // foo.index beside it also ends here as an unknown format.
    if (file_exists(input)) throw ImportError(message::kUnknownFormat, input);
    throw ImportError(message::kFileNotFound, input);
}

std::vector<std::string> existing_files(const InputFiles& files) {
    std::vector<std::string> names;
    if (const auto* dictd = std::get_if<DictdFiles>(&files)) {
        names = {dictd->index, dictd->data};
    } else {
        const auto& stardict = std::get<StarDictFiles>(files);
        names = {stardict.ifo, stardict.idx, stardict.dict};
        // For files from locate_input() the other names were found on disk already, so this is the
        // one that needs a test.
        if (file_exists(stardict.syn)) names.push_back(stardict.syn);
    }
    return names;
}

} // namespace importer
