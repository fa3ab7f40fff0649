#include "dictionary/replacement_file.h"

#include "dictionary/same_file.h"

#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace dictionary {

namespace {

constexpr mode_t kCreatedMode = 0666; // before the umask, as for a file made by open()

// The name's folder ("." for a bare name) and its last component.
std::string folder_of(const std::string& name) {
    const size_t slash = name.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : name.substr(0, slash);
}

std::string base_of(const std::string& name) {
    const size_t slash = name.rfind('/');
    return slash == std::string::npos ? name : name.substr(slash + 1);
}

// A new file named `prefix` and six characters beside it in `folder`, open for reading and
// writing, readable by nobody but its owner until told otherwise.
int make_unique_file(const std::string& folder, const std::string& prefix, std::string& name) {
    name = folder;
    if (!name.empty() && name.back() != '/') name += '/';
    name += prefix;
    name += "XXXXXX";
    return ::mkostemp(name.data(), O_CLOEXEC);
}

// The permissions of the file it replaces, or those a new file would get.
mode_t mode_for(const std::string& target) {
    struct stat info {};
    if (::stat(target.c_str(), &info) == 0) return info.st_mode & 07777;
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return kCreatedMode & ~mask;
}

// The rename itself reaches the disk only with its folder.
void sync_folder(const std::string& folder) {
    int descriptor = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0) return;
    (void)::fsync(descriptor);
    ::close(descriptor);
}

} // namespace

ReplacementFile::~ReplacementFile() {
    discard();
}

void ReplacementFile::discard() {
    if (file_.is_open()) file_.close();
    if (!temporary_.empty()) ::unlink(temporary_.c_str());
    temporary_.clear();
}

bool ReplacementFile::open(const char* name, OpenMode mode) {
    discard();
    if (mode != OpenMode::create) return false;
    target_ = name;
    struct stat info {};
    const bool exists = ::stat(name, &info) == 0;
    if (exists && S_ISDIR(info.st_mode)) return false;
    // /dev/stdout and its like are written where they lead, whatever that is.
    if (exists && (!S_ISREG(info.st_mode) || names_open_file(name, STDOUT_FILENO) ||
                   names_open_file(name, STDERR_FILENO)))
        return file_.open(name, OpenMode::create);
    // A file the user may not write is not replaced either: so it says.
    if (exists && ::access(name, W_OK) != 0) return false;
    // A link is followed, so that the file it leads to is replaced, as writing it would.
    char real[PATH_MAX];
    if (exists && ::lstat(name, &info) == 0 && S_ISLNK(info.st_mode) &&
        ::realpath(name, real) != nullptr)
        target_ = real;
    const std::string base = base_of(target_);
    if (base.empty()) return false;
    int descriptor = make_unique_file(folder_of(target_), "." + base + ".", temporary_);
    if (descriptor < 0) {
        // A folder that takes no new file but holds a file the user may write: that file is
        // written in place, as the only way left.
        temporary_.clear();
        return exists && file_.open(target_.c_str(), OpenMode::create);
    }
    if (::fchmod(descriptor, mode_for(target_)) != 0 || !file_.adopt(descriptor)) {
        if (file_.is_open()) file_.close();
        ::unlink(temporary_.c_str());
        temporary_.clear();
        return false;
    }
    return true;
}

bool ReplacementFile::read(void* buffer, uint16_t count, uint16_t& got) {
    return file_.read(buffer, count, got);
}

bool ReplacementFile::write(const void* buffer, uint16_t count) {
    return file_.write(buffer, count);
}

bool ReplacementFile::seek(uint32_t offset) {
    return file_.seek(offset);
}

bool ReplacementFile::length(uint32_t& bytes) {
    return file_.length(bytes);
}

bool ReplacementFile::close() {
    if (!file_.is_open()) return false;
    if (temporary_.empty()) return file_.close();
    const bool complete = file_.sync() && file_.close();
    if (!complete || ::rename(temporary_.c_str(), target_.c_str()) != 0) {
        discard();
        return false;
    }
    temporary_.clear();
    sync_folder(folder_of(target_));
    return true;
}

int make_private_work_file(const std::string& folder, const char* prefix) {
    // Without a name from the start where the file system can; else named and unnamed at once.
    const int unnamed = ::open(folder.empty() ? "." : folder.c_str(),
                               O_TMPFILE | O_RDWR | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (unnamed >= 0) return unnamed;
    std::string name;
    int descriptor = make_unique_file(folder, prefix, name);
    if (descriptor >= 0) ::unlink(name.c_str());
    return descriptor;
}

} // namespace dictionary
