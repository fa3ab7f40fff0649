// The notes file: the words the user saved with F6, one a line, in the program directory.
#pragma once

#include "resident/dos_file.h"
#include "resident/loaded_dictionary.h"
#include "resident/picked_word.h"
#include "resident/screen.h"

namespace resident {

// Appends the word and CR LF to NOTES, in place of a text end mark (1Ah) among the last 128
// bytes; any failure is shown as an input/output error. `file` is a handle of its own, so the
// dictionary stays open.
void append_note(const PickedWord& word, Screen& screen, LoadedDictionary& dictionary,
                 DosFile& file);

} // namespace resident
