// Whether a name refers to a file that is already open, or to the same file as another name, by
// the files' identity (device and inode), so that links and other spellings of a path count too.
// A tool checks this before it makes a file that would replace one it still needs.
#pragma once

namespace dictionary {

bool names_open_file(const char* name, int open_descriptor);
bool name_the_same_file(const char* name, const char* other);

} // namespace dictionary
