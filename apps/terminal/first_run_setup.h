// The dictionary that zant starts with when none is named: the one that the set-up made in drive
// C:, made there on the first start, from Debian's Mueller dictionary (VocImport, then VocMake)
// when it is installed, else from the installed sample.
#pragma once

#include <cstdio>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace terminal {

// Where the set-up finds what it needs.
struct SetupPlaces {
    std::filesystem::path drive;   // drive C:, where the dictionary is made
    std::filesystem::path tools;   // the folder of VocImport and VocMake
    std::filesystem::path sample;  // the sample dictionary, a finished .DIC
    std::filesystem::path mueller; // the dictd database, without .index or .dict.dz
};

// The files of the installation around the running zant: the tools beside it, the sample in
// ../share/zant, and Debian's mueller7-dict.
SetupPlaces installed_places(const std::filesystem::path& drive);

// The folder of the installation's shared files (ZANT.COM, the sample) beside the running zant.
std::filesystem::path installed_data_folder();

// The names the set-up gives its files in drive C:.
inline constexpr char kMuellerName[] = "MUELLER.DIC";
inline constexpr char kMuellerStamp[] = "MUELLER.VER"; // the VocImport output version it had
inline constexpr char kSampleName[] = "WORDS.DIC";

// What the set-up shows while it works: the state of its one progress line; `done` is the last.
using SetupProgress = std::function<void(const std::string& line, bool done)>;

// The progress line on `out`: rewritten in place on a terminal, else a line for each state.
SetupProgress progress_line(std::FILE* out);

// MUELLER.DIC of drive C: when it is there and made by this VocImport (made first, or again,
// when the Mueller database is installed), else WORDS.DIC of drive C: (copied from the sample
// first when missing). Nothing when neither can be had; `error` then says why.
std::optional<std::filesystem::path>
set_up_dictionary(const SetupPlaces& places, const SetupProgress& progress, std::string& error);

} // namespace terminal
