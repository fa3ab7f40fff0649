// A file that a tool writes in place of an earlier one, so that the earlier one is never lost:
// the bytes go to a file of a name of its own beside it, which close() puts in its place, by a
// rename, only once it is complete and on the disk. A run that ends before (a fatal error, a full
// disk, a limit on the file size, a kill) leaves the earlier file whole; the partial file is
// removed, except after a kill.
#pragma once

#include "dictionary/file.h"
#include "dictionary/host_file.h"

#include <stdint.h>
#include <string>

namespace dictionary {

class ReplacementFile final : public File {
  public:
    ReplacementFile() = default;
    ReplacementFile(const ReplacementFile&) = delete;
    ReplacementFile& operator=(const ReplacementFile&) = delete;
    ~ReplacementFile();

    // Only OpenMode::create. A name that is not a regular file (a terminal, a pipe, /dev/null),
    // or that is the program's standard output or error, is written directly: it is not to be
    // replaced; so is a file the user may write in a folder where it may make none.
    bool open(const char* name, OpenMode mode) override;
    bool read(void* buffer, uint16_t count, uint16_t& got) override;
    bool write(const void* buffer, uint16_t count) override;
    bool seek(uint32_t offset) override;
    bool length(uint32_t& bytes) override;
    // Syncs the file, closes it and renames it to the name given to open(); true only when all
    // of that succeeded. On failure nothing replaces the earlier file.
    bool close() override;

    bool is_open() const { return file_.is_open(); }
    int descriptor() const { return file_.descriptor(); }
    HostFile& host_file() { return file_; }

  private:
    void discard();

    HostFile file_;
    std::string target_;    // the name the file gets when it is complete
    std::string temporary_; // its name until then; empty when written directly
};

// Makes a private file without a name in `folder` (which may be empty: the current one), so that
// nobody else can open it and it goes when it is closed or the program ends however; where the
// file system cannot, one of a name of its own beginning with `prefix`, removed at once. Gives its
// descriptor, or -1.
int make_private_work_file(const std::string& folder, const char* prefix);

} // namespace dictionary
