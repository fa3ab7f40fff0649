// DOS files by handle over host folders mounted as drives: names resolved without regard to letter
// case and never above a drive's folder, the handle table in each PSP, the system file table, the
// sector buffers, the read-only attribute (a host file without write permission), and the faults
// that tests arrange (critical errors, a full disk).
#pragma once

#include "platform/pc.h"
#include "platform/sim/machine.h"
#include "platform/sim/sector_cache.h"

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace platform::sim {

class DosFiles {
  public:
    DosFiles(Machine& machine, const MachineConfig& config);
    ~DosFiles();

    // INT 21h services
    void create(Registers& regs);            // 3Ch
    void open(Registers& regs);              // 3Dh
    void close(Registers& regs);             // 3Eh
    void read(Registers& regs);              // 3Fh
    void write(Registers& regs);             // 40h
    void remove(Registers& regs);            // 41h
    void seek(Registers& regs);              // 42h
    void attributes(Registers& regs);        // 43h
    void select_drive(Registers& regs);      // 0Eh
    void current_drive(Registers& regs);     // 19h
    void change_directory(Registers& regs);  // 3Bh
    void current_directory(Registers& regs); // 47h

    // For processes: the standard handles of the first program, inheritance, clean-up.
    void give_standard_handles(uint16_t psp);
    void inherit_handles(uint16_t parent, uint16_t child);
    void close_all(uint16_t psp);
    void flush_all();
    bool handle_open(uint16_t psp, uint16_t handle);

    void inject_critical_error(unsigned count, uint16_t code);
    void set_fault(std::string_view dos_path, FileFault fault);
    void clear_faults() { faults_.clear(); }
    const SectorCache& cache() const { return cache_; }

  private:
    enum class Device { none, console, printer, null };
    struct OpenFile {
        Device device = Device::none;
        int fd = -1;
        FileKey key;
        uint8_t access = 0;
        uint32_t position = 0;
        unsigned references = 0;
        std::string dos_path; // canonical, upper case
        uint32_t written = 0; // bytes written through this entry (for faults)
    };
    struct Resolved {
        char drive;
        std::filesystem::path host;
        std::string dos_path;
        bool exists;
        bool is_directory;
    };

    std::optional<Resolved> resolve(std::string name, bool for_create, uint16_t& error);
    std::optional<std::filesystem::path> match(const std::filesystem::path& dir,
                                               const std::string& component);
    std::string read_name(Registers& regs);
    std::optional<Device> device_named(const std::string& name);
    OpenFile* file_of(uint16_t handle);
    std::optional<uint16_t> new_handle(OpenFile file, uint16_t& error);
    void release(uint8_t entry);
    uint32_t size_of(const OpenFile& file);
    void set_size(const OpenFile& file, uint32_t size);
    // Passes the disk-level checks of a transfer: injected errors, file faults and the BIOS disk
    // service for the sectors not in the buffers. False: failed (regs hold the error).
    // `problem()` gives the critical error that the transfer meets, if any.
    template <class Problem> bool checked(Registers& regs, Problem problem, bool writing);
    std::optional<uint16_t> injected();
    std::optional<uint16_t> disk_transfers(const OpenFile& f, uint32_t count, bool writing);
    const FileFault* fault_of(const OpenFile& f) const;
    void write_file(Registers& regs, OpenFile& f);
    void read_file(Registers& regs, OpenFile& f);

    Machine& machine_;
    std::map<char, std::filesystem::path> drives_;
    std::map<char, std::string> directories_; // current directory of each drive, "" = root
    char current_drive_ = 'C';
    std::vector<std::optional<OpenFile>> table_;              // the system file table
    std::map<std::pair<uint64_t, uint64_t>, uint32_t> sizes_; // length of each open host file
    SectorCache cache_;
    unsigned injected_ = 0;
    uint16_t injected_code_ = 0;
    std::map<std::string, FileFault> faults_;
    // The data of one transfer between the sector buffers and the PC's memory.
    static constexpr uint32_t kMaxTransfer = 0xFFFF;
    std::vector<uint8_t> transfer_;
};

} // namespace platform::sim
