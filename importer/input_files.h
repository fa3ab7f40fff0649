// Which dictionary the INPUT argument names, and which of its files are there: a dictd database
// (NAME.index with NAME.dict or NAME.dict.dz) or a StarDict dictionary (NAME.ifo with NAME.idx or
// NAME.idx.gz, NAME.dict or NAME.dict.dz, and NAME.syn when present). Each format is one record
// in input_files.cpp: the suffixes of its files, how they are found, and its reader.
#pragma once

#include "importer/entries.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace importer {

// A dictionary that was found, with the reading of it.
struct InputFiles {
    std::string_view format;                    // "dictd", "StarDict"
    std::vector<std::string> existing;          // its files that are there
    std::function<void(const EntrySink&)> read; // the format's reader over these files
};

// INPUT is the name without extension, or the name of any one of the dictionary's files. A
// dictionary of both formats under one name is taken as StarDict unless INPUT names a dictd file.
// Throws ImportError when no dictionary file is there (naming the first one missing) and for an
// existing file that belongs to neither format.
InputFiles locate_input(const std::string& input);

} // namespace importer
