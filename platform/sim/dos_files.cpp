/*
 * Serves DOS file calls from host folders. A handle is an index into the current program's PSP,
 * whose byte there selects an entry of one table shared by all programs; entries count the handles
 * that refer to them. DOS paths are matched to host names without regard to case, and file data
 * passes through a sector cache, while lengths are kept per host file so that separate opens
 * agree. Open, create, remove, read and write first pass a check for arranged faults, which the
 * critical error handler can retry, ignore or fail. Results go back in registers.
 */
#include "platform/sim/dos_files.h"

#include "platform/bios_functions.h"
#include "platform/dos_functions.h"
#include "platform/interrupt_numbers.h"
#include "platform/psp.h"
#include "platform/sim/machine_parts.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>

namespace platform::sim {

namespace fs = std::filesystem;

namespace {

// Entry numbers must fit the PSP's one-byte slots and stay below FFh, which marks a closed handle.
constexpr size_t kSystemFiles = 64;
constexpr uint16_t kNameLength = 128;
constexpr unsigned kRetries = 8; // answers of "retry" before a call fails anyway
constexpr uint16_t kDirectoryAttribute = 0x10;
constexpr uint8_t kAccessBits = 0x07;
constexpr uint8_t kLastDrive = 5; // drives A: to E:
enum : uint8_t { kConsoleEntry, kAuxEntry, kPrinterEntry };

std::string upper(std::string s) {
    for (char& c : s)
        c = char(std::toupper(uint8_t(c)));
    return s;
}

bool valid_component(const std::string& s) {
    for (char ch : s) {
        uint8_t c = uint8_t(ch);
        if (c < 0x20 || std::string_view("\"*?<>|:/").find(ch) != std::string_view::npos)
            return false;
    }
    return true;
}

// "A\B" gives "A" and "B". A leading, doubled or trailing separator gives an empty part, and so
// does an empty string; resolve skips those.
std::vector<std::string> split(const std::string& s) {
    std::vector<std::string> out;
    std::string part;
    for (char c : s) {
        if (c == '\\' || c == '/') {
            out.push_back(part);
            part.clear();
        } else {
            part += c;
        }
    }
    out.push_back(part);
    return out;
}

// Looks at the owner's write bit rather than at what the host process may do, so the DOS attribute
// reads the same for a privileged user. A file that cannot be examined counts as writable.
bool read_only(const fs::path& host) {
    struct stat st {};
    return ::stat(host.c_str(), &st) == 0 && (st.st_mode & S_IWUSR) == 0;
}

// Only failure is marked here: the services leave carry as they found it when they succeed.
void fail(Registers& regs, uint16_t error) {
    regs.ax = error;
    regs.set_flag(flag::kCarry, true);
}

// A host file of the drive folder, opened only when it is a regular file: a FIFO or a device
// would hold the PC (and whoever runs it) in open() or in a read without end. -1 when it is none
// or cannot be opened.
int open_regular(const std::string& path, int flags, struct stat& st) {
    // Non-blocking mode lasts only until fstat has shown what the file is. A descriptor that fails
    // the test is closed here, so -1 leaves the caller nothing to close.
    int fd = ::open(path.c_str(), flags | O_NONBLOCK, 0644);
    if (fd < 0) return -1;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return -1;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

} // namespace

DosFiles::DosFiles(Machine& machine, const MachineConfig& config)
    : machine_(machine), drives_(config.drives), table_(kSystemFiles), transfer_(kMaxTransfer) {
    table_[kConsoleEntry] =
        OpenFile{Device::console, -1, {}, dos_value::kReadWrite, 0, 0, "CON", 0};
    table_[kAuxEntry] = OpenFile{Device::null, -1, {}, dos_value::kReadWrite, 0, 0, "AUX", 0};
    table_[kPrinterEntry] =
        OpenFile{Device::printer, -1, {}, dos_value::kWriteOnly, 0, 0, "PRN", 0};
}

DosFiles::~DosFiles() {
    for (auto& f : table_)
        if (f && f->fd >= 0) {
            // The cache flushes through the descriptor, so this has to come before the close.
            cache_.flush(f->fd);
            ::close(f->fd);
        }
}

// --- handles ---------------------------------------------------------------------------------

void DosFiles::give_standard_handles(uint16_t psp) {
    // Handles 0 to 2 share the console entry, which therefore gains three references for each
    // program. Handles 5 to 19 are left as they were.
    static constexpr uint8_t kStandard[] = {kConsoleEntry, kConsoleEntry, kConsoleEntry, kAuxEntry,
                                            kPrinterEntry};
    Memory& m = machine_.parts().memory;
    for (uint16_t h = 0; h < std::size(kStandard); ++h) {
        m.set_byte({uint16_t(psp::kHandleTable + h), psp}, kStandard[h]);
        ++table_[kStandard[h]]->references;
    }
}

void DosFiles::inherit_handles(uint16_t parent, uint16_t child) {
    Memory& m = machine_.parts().memory;
    for (uint16_t h = 0; h < psp::kHandles; ++h) {
        uint8_t entry = m.byte({uint16_t(psp::kHandleTable + h), parent});
        if (entry == psp::kClosedHandle || !table_[entry]) continue;
        m.set_byte({uint16_t(psp::kHandleTable + h), child}, entry);
        // Parent and child now refer to the same entry and so share one file position: a read by
        // the child also moves the parent's. The count keeps the file open until both have closed
        // it.
        ++table_[entry]->references;
    }
}

void DosFiles::close_all(uint16_t psp) {
    Memory& m = machine_.parts().memory;
    for (uint16_t h = 0; h < psp::kHandles; ++h) {
        FarAddress at{uint16_t(psp::kHandleTable + h), psp};
        uint8_t entry = m.byte(at);
        if (entry == psp::kClosedHandle) continue;
        // The slot is marked closed before the entry is released. The file itself stays open while
        // another handle, perhaps in another program, still refers to it.
        m.set_byte(at, psp::kClosedHandle);
        release(entry);
    }
}

void DosFiles::flush_all() {
    for (auto& f : table_)
        if (f && f->fd >= 0) cache_.flush(f->fd);
}

bool DosFiles::handle_open(uint16_t psp, uint16_t handle) {
    if (handle >= psp::kHandles) return false;
    return machine_.parts().memory.byte({uint16_t(psp::kHandleTable + handle), psp}) !=
           psp::kClosedHandle;
}

DosFiles::OpenFile* DosFiles::file_of(uint16_t handle) {
    if (handle >= psp::kHandles) return nullptr;
    uint16_t psp = machine_.parts().dos_kernel.current_psp();
    uint8_t entry = machine_.parts().memory.byte({uint16_t(psp::kHandleTable + handle), psp});
    // The slot is a byte in the program's memory, so its value is checked against the table before
    // use. The pointer returned is good until that entry is released.
    if (entry == psp::kClosedHandle || entry >= table_.size() || !table_[entry]) return nullptr;
    return &*table_[entry];
}

std::optional<uint16_t> DosFiles::new_handle(OpenFile file, uint16_t& error) {
    Memory& m = machine_.parts().memory;
    uint16_t psp = machine_.parts().dos_kernel.current_psp();
    // The search starts after the entries of the standard devices. The lowest closed handle is
    // then taken, which programs rely on to redirect: close handle 1, open a file, and it gets 1
    // if 0 is in use. With the five standard handles open and no file entry taken, a file gets
    // handle 5 and entry 3.
    auto slot = std::find_if(table_.begin() + kPrinterEntry + 1, table_.end(),
                             [](const auto& f) { return !f.has_value(); });
    for (uint16_t h = 0; h < psp::kHandles && slot != table_.end(); ++h) {
        FarAddress at{uint16_t(psp::kHandleTable + h), psp};
        if (m.byte(at) != psp::kClosedHandle) continue;
        file.references = 1;
        *slot = std::move(file);
        m.set_byte(at, uint8_t(slot - table_.begin()));
        return h;
    }
    // The descriptor belongs to this method from the call on; when no entry or no handle is free
    // it is closed here, and callers only report the error.
    if (file.fd >= 0) ::close(file.fd);
    error = dos_error::kTooManyOpenFiles;
    return std::nullopt;
}

void DosFiles::release(uint8_t entry) {
    if (entry >= table_.size() || !table_[entry]) return;
    OpenFile& f = *table_[entry];
    if (--f.references > 0) return;
    if (f.fd >= 0) {
        cache_.flush(f.fd);
        ::close(f.fd);
        FileKey key = f.key;
        // Two opens of one host file have separate entries but one length. It may be dropped only
        // with the last of them, or the other would find a length of 0. The entry being released
        // is still in the table and is left out by its address.
        bool still_open = std::any_of(table_.begin(), table_.end(), [&](const auto& o) {
            return o && &*o != &f && o->fd >= 0 && o->key == key;
        });
        if (!still_open) sizes_.erase({key.device, key.inode});
    }
    table_[entry].reset();
}

uint32_t DosFiles::size_of(const OpenFile& f) {
    // A missing key would be added with length 0, so open and create enter the length before any
    // handle can be used.
    return sizes_[{f.key.device, f.key.inode}];
}
void DosFiles::set_size(const OpenFile& f, uint32_t size) {
    sizes_[{f.key.device, f.key.inode}] = size;
}

// --- names -----------------------------------------------------------------------------------

std::string DosFiles::read_name(Registers& regs) {
    std::string name;
    Memory& m = machine_.parts().memory;
    // A name with no terminating 0 ends after kNameLength bytes.
    for (uint16_t i = 0; i < kNameLength; ++i) {
        uint8_t c = m.byte({uint16_t(regs.dx + i), regs.ds});
        if (c == 0) break;
        name += char(c);
    }
    return name;
}

std::optional<fs::path> DosFiles::match(const fs::path& dir, const std::string& component) {
    std::error_code ec;
    std::string wanted = upper(component);
    // The host's own spelling is returned, which later host calls need where case matters. If two
    // host names differ only in case, the one listed first wins. A folder that cannot be read
    // simply gives no match.
    for (const auto& entry : fs::directory_iterator(dir, ec))
        if (upper(entry.path().filename().string()) == wanted) return entry.path();
    return std::nullopt;
}

std::optional<DosFiles::Resolved> DosFiles::resolve(std::string name, bool for_create,
                                                    uint16_t& error) {
    // This error stands for each early return below. It becomes "file not found" only when the
    // whole path is good except for a missing last part and the caller is not creating. In that
    // case a result is still returned, so callers test `exists` as well as the result itself.
    error = dos_error::kPathNotFound;
    char drive = current_drive_;
    if (name.size() >= 2 && name[1] == ':') {
        drive = char(std::toupper(uint8_t(name[0])));
        name.erase(0, 2);
    }
    auto root = drives_.find(drive);
    if (root == drives_.end()) return std::nullopt;
    std::vector<std::string> parts;
    bool absolute = !name.empty() && (name[0] == '\\' || name[0] == '/');
    // Each drive has its own current directory, and a relative name starts there even after a
    // drive letter. With GAMES\SAVE current on C:, "C:..\A.TXT" starts as GAMES, SAVE, loses SAVE
    // and ends as C:\GAMES\A.TXT.
    if (!absolute && !directories_[drive].empty()) parts = split(directories_[drive]);
    for (const std::string& part : split(name)) {
        if (part.empty() || part == ".") continue;
        if (part == "..") {
            if (!parts.empty()) parts.pop_back(); // never above the drive's folder
            continue;
        }
        if (!valid_component(part)) return std::nullopt;
        parts.push_back(part);
    }
    // These values describe the drive's root, which is the answer when no parts remain.
    Resolved r{drive, root->second, std::string(1, drive) + ":\\", true, true};
    for (size_t i = 0; i < parts.size(); ++i) {
        auto found = match(r.host, parts[i]);
        bool last = i + 1 == parts.size();
        std::error_code ec;
        // Only the last part may be missing, and each part before it must be a directory.
        if (!found && !last) return std::nullopt;
        if (found && !last && !fs::is_directory(*found, ec)) return std::nullopt;
        r.host = found ? *found : r.host / parts[i];
        r.exists = found.has_value();
        r.is_directory = found && fs::is_directory(*found, ec);
        // Separators go only between parts: the root is "C:\", while other paths have none at the
        // end. Fault lookup and change_directory depend on this form.
        r.dos_path += upper(parts[i]) + (last ? "" : "\\");
    }
    if (!r.exists && !for_create) error = dos_error::kFileNotFound;
    return r;
}

std::optional<DosFiles::Device> DosFiles::device_named(const std::string& name) {
    // Folder and extension do not matter: "C:\DATA\con.txt" gives CON. Without a separator, npos +
    // 1 wraps to 0 and the whole name is used.
    std::string base = upper(name.substr(name.find_last_of("\\/:") + 1));
    base = base.substr(0, base.find('.'));
    if (base == "CON") return Device::console;
    if (base == "NUL" || base == "AUX") return Device::null;
    if (base == "PRN") return Device::printer;
    return std::nullopt;
}

// --- faults ----------------------------------------------------------------------------------

void DosFiles::inject_critical_error(unsigned count, uint16_t code) {
    injected_ = count;
    injected_code_ = code;
}

void DosFiles::set_fault(std::string_view dos_path, FileFault fault) {
    // The key is compared with resolve's result, so the path must be complete, with drive and
    // backslashes, as in C:\DATA\A.TXT; only its case is free.
    faults_[upper(std::string(dos_path))] = fault;
}

const FileFault* DosFiles::fault_of(const OpenFile& f) const {
    auto it = faults_.find(f.dos_path);
    return it == faults_.end() ? nullptr : &it->second;
}

std::optional<uint16_t> DosFiles::injected() {
    if (injected_ == 0) return std::nullopt;
    // Each attempt uses one up, retries included. With a count of 2 and a handler that answers
    // retry, the third attempt gets through.
    --injected_;
    return injected_code_;
}

std::optional<uint16_t> DosFiles::disk_transfers(const OpenFile& f, uint32_t count, bool writing) {
    // Without this, count - 1 below would wrap for an empty transfer.
    if (count == 0) return std::nullopt;
    uint32_t first = f.position / SectorCache::kSectorSize;
    // Both ends are included. With 512-byte sectors, for example, 20 bytes at position 500 end at
    // byte 519 and touch sectors 0 and 1.
    uint32_t last = (f.position + count - 1) / SectorCache::kSectorSize;
    for (uint32_t sector = first; sector <= last; ++sector) {
        // Cached sectors need no disk call when reading, but a write makes one for each sector.
        // The calls give the transfer its time and its failures; the bytes are moved by the cache
        // afterwards.
        if (!writing && cache_.cached(f.key, sector)) continue;
        Registers regs{};
        regs.set_ah(writing ? disk_fn::kWriteSectors : disk_fn::kReadSectors);
        regs.set_al(1);
        machine_.interrupt(vec::kDisk, regs);
        if (regs.carry()) return writing ? critical_error::kWriteFault : critical_error::kReadFault;
    }
    return std::nullopt;
}

template <class Problem> bool DosFiles::checked(Registers& regs, Problem problem, bool writing) {
    // The problem is evaluated afresh on each attempt, so a retry can succeed. Ignore returns
    // true, and the caller goes on as if nothing had happened. Attempts count from 0, so with
    // kRetries at 8 the ninth failure ends the call even if the answer is retry.
    for (unsigned attempt = 0;; ++attempt) {
        auto code = problem();
        if (!code) return true;
        uint8_t answer = machine_.parts().dos_kernel.critical_error(writing, *code);
        if (answer == dos_value::kIgnore) return true;
        if (answer == dos_value::kFail || attempt == kRetries) {
            fail(regs, dos_error::kFailedOnCriticalError);
            return false;
        }
    }
}

// --- services --------------------------------------------------------------------------------

void DosFiles::open(Registers& regs) {
    std::string name = read_name(regs);
    // The higher bits, where DOS keeps the sharing mode, are dropped before the range check.
    uint8_t access = regs.al() & kAccessBits;
    if (access > dos_value::kReadWrite) return fail(regs, dos_error::kInvalidAccessMode);
    uint16_t error = 0;
    // Device names are tried before drives and faults, so they open whatever the drive or folder
    // in the name.
    if (auto device = device_named(name)) {
        if (auto h = new_handle({*device, -1, {}, access, 0, 0, upper(name), 0}, error))
            regs.ax = *h;
        else
            fail(regs, error);
        return;
    }
    if (!checked(
            regs, [&] { return injected(); }, false))
        return;
    auto r = resolve(name, false, error);
    if (!r || !r->exists) return fail(regs, error);
    if (r->is_directory || (access != dos_value::kReadOnly && read_only(r->host)))
        return fail(regs, dos_error::kAccessDenied);
    int mode = access == dos_value::kReadOnly    ? O_RDONLY
               : access == dos_value::kWriteOnly ? O_WRONLY
                                                 : O_RDWR;
    struct stat st {};
    int fd = open_regular(r->host, mode, st);
    if (fd < 0) return fail(regs, dos_error::kAccessDenied);
    OpenFile f{Device::none, fd, {uint64_t(st.st_dev), uint64_t(st.st_ino)}, access, 0, 0,
               r->dos_path,  0};
    // If the file is already open, the length known here stays: another handle may have changed
    // it, and the host's figure need not show that yet.
    sizes_.try_emplace({f.key.device, f.key.inode}, uint32_t(st.st_size));
    if (auto h = new_handle(f, error))
        regs.ax = *h;
    else
        fail(regs, error);
}

void DosFiles::create(Registers& regs) {
    std::string name = read_name(regs);
    uint16_t error = 0;
    if (auto device = device_named(name)) {
        if (auto h =
                new_handle({*device, -1, {}, dos_value::kReadWrite, 0, 0, upper(name), 0}, error))
            regs.ax = *h;
        else
            fail(regs, error);
        return;
    }
    if (!checked(
            regs, [&] { return injected(); }, true))
        return;
    auto r = resolve(name, true, error);
    if (!r) return fail(regs, error);
    if (r->is_directory || (r->exists && read_only(r->host)))
        return fail(regs, dos_error::kAccessDenied);
    struct stat st {};
    int fd = open_regular(r->host, O_RDWR | O_CREAT | O_TRUNC, st);
    if (fd < 0) return fail(regs, dos_error::kAccessDenied);
    // The mode is changed after the open, so this handle can still write the new file while later
    // opens for writing are refused.
    if (regs.cx & dos_value::kReadOnlyAttribute) ::fchmod(fd, 0444);
    OpenFile f{Device::none,          fd, {uint64_t(st.st_dev), uint64_t(st.st_ino)},
               dos_value::kReadWrite, 0,  0,
               r->dos_path,           0};
    // The host file has just been emptied. Length and cache must follow, or other handles on the
    // same file would still see its old contents.
    sizes_[{f.key.device, f.key.inode}] = 0;
    cache_.truncate(f.key, 0);
    if (auto h = new_handle(f, error))
        regs.ax = *h;
    else
        fail(regs, error);
}

void DosFiles::close(Registers& regs) {
    if (regs.bx >= psp::kHandles) return fail(regs, dos_error::kInvalidHandle);
    uint16_t psp = machine_.parts().dos_kernel.current_psp();
    FarAddress at{uint16_t(psp::kHandleTable + regs.bx), psp};
    uint8_t entry = machine_.parts().memory.byte(at);
    if (entry == psp::kClosedHandle) return fail(regs, dos_error::kInvalidHandle);
    machine_.parts().memory.set_byte(at, psp::kClosedHandle);
    release(entry);
}

void DosFiles::read(Registers& regs) {
    OpenFile* f = file_of(regs.bx);
    if (!f) return fail(regs, dos_error::kInvalidHandle);
    if (f->access == dos_value::kWriteOnly) return fail(regs, dos_error::kAccessDenied);
    if (f->device == Device::none) return read_file(regs, *f);
    // Devices other than the console give no bytes, and AX = 0 without an error tells the program
    // it is at the end.
    std::string data = f->device == Device::console
                           ? machine_.parts().dos_kernel.console().read_for_handle(regs.cx)
                           : "";
    machine_.parts().memory.copy_in(
        {regs.dx, regs.ds}, reinterpret_cast<const uint8_t*>(data.data()), uint32_t(data.size()));
    regs.ax = uint16_t(data.size());
}

void DosFiles::read_file(Registers& regs, OpenFile& f) {
    uint32_t size = size_of(f);
    // The position can lie beyond the end, so it is compared before the unsigned subtraction. With
    // size 1000, position 900 and CX = 512, 100 bytes are read; at or past the end AX becomes 0
    // without an error.
    uint32_t count = f.position < size ? std::min<uint32_t>(regs.cx, size - f.position) : 0;
    const FileFault* fault = fault_of(f);
    auto problem = [&]() -> std::optional<uint16_t> {
        if (auto code = injected()) return code;
        if (fault && fault->kind == FileFault::Kind::read_error) return critical_error::kDataError;
        return disk_transfers(f, count, false);
    };
    if (!checked(regs, problem, false)) return;
    if (!cache_.read(f.key, f.fd, f.position, size, transfer_.data(), count))
        return fail(regs, dos_error::kAccessDenied);
    machine_.parts().memory.copy_in({regs.dx, regs.ds}, transfer_.data(), count);
    // The position moves only after the data has arrived, so a failed read can be repeated from
    // the same place.
    f.position += count;
    regs.ax = uint16_t(count);
}

void DosFiles::write(Registers& regs) {
    OpenFile* f = file_of(regs.bx);
    if (!f) return fail(regs, dos_error::kInvalidHandle);
    if (f->access == dos_value::kReadOnly) return fail(regs, dos_error::kAccessDenied);
    if (f->device == Device::none) return write_file(regs, *f);
    Memory& m = machine_.parts().memory;
    for (uint16_t i = 0; i < regs.cx; ++i) {
        uint8_t c = m.byte({uint16_t(regs.dx + i), regs.ds});
        // Bytes for the null device match neither case and are dropped, yet AX reports them as
        // written.
        if (f->device == Device::console) {
            machine_.parts().dos_kernel.console().put(c);
        } else if (f->device == Device::printer) {
            Registers print{};
            print.set_ah(printer_fn::kPrint);
            print.set_al(c);
            machine_.interrupt(vec::kPrinter, print);
        }
    }
    regs.ax = regs.cx;
}

void DosFiles::write_file(Registers& regs, OpenFile& f) {
    uint32_t count = regs.cx;
    if (count == 0) { // a write of nothing cuts the file at the position
        if (!checked(
                regs, [&] { return injected(); }, true))
            return;
        // A position beyond the end lengthens the file instead. The recorded length and the cache
        // change only once the host has agreed.
        if (::ftruncate(f.fd, off_t(f.position)) != 0) return fail(regs, dos_error::kAccessDenied);
        set_size(f, f.position);
        cache_.truncate(f.key, f.position);
        regs.ax = 0;
        return;
    }
    const FileFault* fault = fault_of(f);
    uint32_t allowed = count;
    // The limit counts bytes written through this entry, not the file position. With after_bytes
    // 1000 and 900 written, a write of 300 is cut to 100; once the limit is reached, nothing more
    // is written.
    if (fault && fault->kind != FileFault::Kind::read_error)
        allowed =
            std::min(count, fault->after_bytes > f.written ? fault->after_bytes - f.written : 0);
    auto problem = [&]() -> std::optional<uint16_t> {
        if (auto code = injected()) return code;
        return disk_transfers(f, allowed, true);
    };
    if (!checked(regs, problem, true)) return;
    machine_.parts().memory.copy_out({regs.dx, regs.ds}, transfer_.data(), allowed);
    uint32_t size = size_of(f);
    if (!cache_.write(f.key, f.fd, f.position, size, transfer_.data(), allowed))
        return fail(regs, dos_error::kAccessDenied);
    f.position += allowed;
    f.written += allowed;
    // Overwriting inside the file must not shorten it, hence the larger of the two.
    set_size(f, std::max(size, f.position));
    regs.ax = uint16_t(allowed);
    // The allowed bytes are already written and the position moved when the handler is asked, and
    // a fail answer does not undo that. This problem never clears, so retries only repeat the
    // question. Other fault kinds end with the short count in AX, which is how DOS reports a full
    // disk.
    if (fault && fault->kind == FileFault::Kind::write_error && allowed < count) {
        if (!checked(
                regs, [] { return std::optional<uint16_t>(critical_error::kWriteFault); }, true))
            return;
        regs.ax = uint16_t(count); // ignored: the rest is lost, the call reports it written
    }
}

void DosFiles::remove(Registers& regs) {
    std::string name = read_name(regs);
    if (!checked(
            regs, [&] { return injected(); }, true))
        return;
    uint16_t error = 0;
    auto r = resolve(name, false, error);
    if (!r || !r->exists) return fail(regs, error);
    if (r->is_directory || read_only(r->host)) return fail(regs, dos_error::kAccessDenied);
    std::error_code ec;
    if (!fs::remove(r->host, ec)) fail(regs, dos_error::kAccessDenied);
}

void DosFiles::seek(Registers& regs) {
    OpenFile* f = file_of(regs.bx);
    if (!f) return fail(regs, dos_error::kInvalidHandle);
    // Taken as signed, so a program can step back from the current position or the end: CX:DX =
    // FFFF:FFFCh is -4, which from the end of a 100-byte file gives 96.
    int64_t offset = int32_t(uint32_t(regs.cx) << 16 | regs.dx);
    int64_t base = regs.al() == dos_value::kFromStart     ? 0
                   : regs.al() == dos_value::kFromCurrent ? f->position
                   : regs.al() == dos_value::kFromEnd
                       ? (f->device == Device::none ? size_of(*f) : 0)
                       : -1;
    if (base < 0) return fail(regs, dos_error::kInvalidFunction);
    // From the start the offset is unsigned, which lets positions of 2 GB and more be reached. The
    // 64-bit sum cannot overflow, and a result that does not fit 32 bits leaves the position
    // unchanged.
    if (regs.al() == dos_value::kFromStart) offset = uint32_t(regs.cx) << 16 | regs.dx;
    int64_t position = base + offset;
    if (position < 0 || position > 0xFFFFFFFF) return fail(regs, dos_error::kInvalidFunction);
    f->position = uint32_t(position);
    regs.ax = uint16_t(f->position);
    regs.dx = uint16_t(f->position >> 16);
}

void DosFiles::attributes(Registers& regs) {
    uint16_t error = 0;
    auto r = resolve(read_name(regs), false, error);
    if (!r || !r->exists) return fail(regs, error);
    if (regs.al() == dos_value::kGetAttributes) {
        regs.cx = uint16_t((read_only(r->host) ? dos_value::kReadOnlyAttribute : 0) |
                           (r->is_directory ? kDirectoryAttribute : 0));
        return;
    }
    if (regs.al() != dos_value::kSetAttributes) return fail(regs, dos_error::kInvalidFunction);
    std::error_code ec;
    auto writable = fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
    // Setting the attribute takes the write bit from everyone; clearing it gives back only the
    // owner's, the one read_only tests. Other attribute bits in CX have no effect.
    if (regs.cx & dos_value::kReadOnlyAttribute)
        fs::permissions(r->host, writable, fs::perm_options::remove, ec);
    else
        fs::permissions(r->host, fs::perms::owner_write, fs::perm_options::add, ec);
    if (ec) fail(regs, dos_error::kAccessDenied);
}

void DosFiles::select_drive(Registers& regs) {
    char drive = char('A' + regs.dl());
    // A drive that is not configured leaves the current one selected, and AL gets the same drive
    // count either way.
    if (drives_.count(drive)) current_drive_ = drive;
    regs.set_al(kLastDrive);
}

void DosFiles::current_drive(Registers& regs) {
    regs.set_al(uint8_t(current_drive_ - 'A'));
}

void DosFiles::change_directory(Registers& regs) {
    uint16_t error = 0;
    auto r = resolve(read_name(regs), false, error);
    if (!r || !r->exists || !r->is_directory) return fail(regs, dos_error::kPathNotFound);
    // Drops the "C:\" in front, so the root is stored as an empty string. Only the named drive's
    // directory changes, not the current drive.
    directories_[r->drive] = r->dos_path.substr(3);
}

void DosFiles::current_directory(Registers& regs) {
    char drive = regs.dl() == 0 ? current_drive_ : char('A' + regs.dl() - 1);
    if (!drives_.count(drive)) return fail(regs, dos_error::kInvalidDrive);
    const std::string& dir = directories_[drive];
    Memory& m = machine_.parts().memory;
    // Runs one step past the text to write the ending 0: GAMES\SAVE takes 11 bytes, and the root
    // just the 0. Neither drive nor leading backslash is included.
    for (size_t i = 0; i <= dir.size(); ++i)
        m.set_byte({uint16_t(regs.si + i), regs.ds}, i < dir.size() ? uint8_t(dir[i]) : 0);
}

} // namespace platform::sim
