/*
 * Settles which dictionary file to use, then runs the word lookup on it and returns that result as
 * the exit code.
 */
#include "apps/terminal/lookup_command.h"

#include "apps/lookup/lookup_main.h"
#include "apps/terminal/drive_folders.h"
#include "apps/terminal/first_run_setup.h"

#include <cstdio>

namespace terminal {

int lookup_command(const TerminalOptions& options, const std::filesystem::path& drive_folder) {
    std::string error;
    if (!prepare_drive_folder(drive_folder, error)) {
        std::fprintf(stderr, "zant: %s\n", error.c_str());
        return 1;
    }
    // std::filesystem::canonical throws when the path does not exist, so the folder has to be
    // prepared first.
    const std::filesystem::path drive = std::filesystem::canonical(drive_folder);
    std::filesystem::path file;
    DictionaryDrive named;
    if (options.dictionary) {
        if (dictionary_drive(*options.dictionary, drive, named, error)) file = named.file;
    } else if (auto made =
                   set_up_dictionary(installed_places(drive), progress_line(stderr), error)) {
        file = *made;
    }
    // An empty path is the sign of failure for both branches above, and error is printed as the
    // reason.
    if (file.empty()) {
        std::fprintf(stderr, "zant: %s\n", error.c_str());
        return 1;
    }
    return lookup::look_up_words(file.string(), options.words, stdout, stderr);
}

} // namespace terminal
