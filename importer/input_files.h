// Which dictionary the INPUT argument names, and which of its files are there: a dictd database
// (NAME.index with NAME.dict or NAME.dict.dz) or a StarDict dictionary (NAME.ifo with NAME.idx or
// NAME.idx.gz, NAME.dict or NAME.dict.dz, and NAME.syn when present).
#pragma once

#include "importer/dictd_reader.h"
#include "importer/stardict_reader.h"

#include <string>
#include <variant>
#include <vector>

namespace importer {

using InputFiles = std::variant<DictdFiles, StarDictFiles>;

// INPUT is the name without extension, or the name of any one of the dictionary's files. A
// dictionary of both formats under one name is taken as StarDict unless INPUT names a dictd file.
// Throws ImportError when no dictionary file is there (naming the first one missing) and for an
// existing file that belongs to neither format.
InputFiles locate_input(const std::string& input);

// The names of the files of the dictionary that exist, for checking that the output is none.
std::vector<std::string> existing_files(const InputFiles& files);

} // namespace importer
