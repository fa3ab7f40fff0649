// The prompt on the bottom line in which ^L asks for a dictionary's name.
#pragma once

#include "resident/loaded_dictionary.h"
#include "resident/screen.h"

namespace resident {

// Edits `name` in place; true on Enter with a name, false on ESC (the edited text stays as the
// next suggestion). A printable first key replaces the suggestion; an editing key keeps it.
bool file_name_prompt(Screen& screen, DictionaryName& name);

} // namespace resident
