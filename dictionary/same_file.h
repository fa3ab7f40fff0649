// Whether a name refers to a file that is already open, by the file's identity (device and
// inode), so that links and other spellings of the same path are recognised too.
#pragma once

namespace merger {

bool names_open_file(const char* name, int open_descriptor);

} // namespace merger
