// Where the PC's drives are on the host: drive C:, ZANT's program directory (NOTES is written
// there, and a dictionary named without a directory is looked for there), and the further drive
// that holds a dictionary named on zant's command line by its host path.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace terminal {

// $XDG_DATA_HOME/zant, or ~/.local/share/zant when XDG_DATA_HOME is unset, empty or relative.
std::filesystem::path default_drive_folder();

// Makes the folder when it is missing. False with `error` when it cannot be had.
bool prepare_drive_folder(const std::filesystem::path& folder, std::string& error);

// How ZANT is to name the dictionary of the command line, and the drive that serves it.
struct DictionaryDrive {
    std::string dos_name; // what ZANT receives as its parameter
    char letter = 0;      // the further drive to mount, 0 when none is needed
    std::filesystem::path folder;
    std::filesystem::path file; // the dictionary file itself
};

constexpr char kDictionaryDrive = 'D';

// `argument` is a host path (relative to the current directory or absolute); its file name may
// differ from the file's in letter case, and one without an extension names the .DIC file when
// there is one (`zant words` opens the words.dic that VocMake has just written here); a bare name
// that is no file here is looked for in drive C: the same way. The file gets its folder as drive
// D: (or C: when it is drive C:'s folder) and its DOS name there. False with `error` naming the
// places looked in when the file is in none of them, or for a file whose name DOS cannot hold.
bool dictionary_drive(const std::string& argument, const std::filesystem::path& drive_c,
                      DictionaryDrive& out, std::string& error);

// The DOS name (upper case, 8.3) of a host file name, when it can be one.
std::optional<std::string> dos_file_name(const std::string& host_name);

} // namespace terminal
