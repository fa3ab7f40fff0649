/*
 * Compares files by what stat and fstat report; when either lookup fails the answer is false, so a
 * name with no file behind it counts as different.
 */
#include "dictionary/same_file.h"

#include <sys/stat.h>

namespace dictionary {

namespace {

// An inode number is unique only within its device, so both must match.
bool same_identity(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

} // namespace

bool names_open_file(const char* name, int open_descriptor) {
    struct stat named {};
    struct stat open {};
    return ::stat(name, &named) == 0 && ::fstat(open_descriptor, &open) == 0 &&
           same_identity(named, open);
}

bool name_the_same_file(const char* name, const char* other) {
    struct stat a {};
    struct stat b {};
    return ::stat(name, &a) == 0 && ::stat(other, &b) == 0 && same_identity(a, b);
}

} // namespace dictionary
