// `zant --lookup WORD...`: each word's entries on standard output, in UTF-8.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

namespace lookup {

// Looks up each word (UTF-8) in the dictionary file, printing its entries on `out`, a blank line
// between two; a word not found is named on `err`. Gives 0 when every word was found, 1 when one
// was not or the dictionary cannot be read.
int look_up_words(const std::string& dictionary, const std::vector<std::string>& words,
                  std::FILE* out, std::FILE* err);

} // namespace lookup
