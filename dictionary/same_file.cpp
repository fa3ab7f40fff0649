#include "merger/same_file.h"

#include <sys/stat.h>

namespace merger {

bool names_open_file(const char* name, int open_descriptor) {
    struct stat named {};
    struct stat open {};
    if (::stat(name, &named) != 0 || ::fstat(open_descriptor, &open) != 0) return false;
    return named.st_dev == open.st_dev && named.st_ino == open.st_ino;
}

} // namespace merger
