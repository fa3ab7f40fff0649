// One DOSBox run for a test: a temporary folder mounted as drive C:, a generated dosbox.conf whose
// autoexec runs a batch file of the test, a private Xvfb display, keys typed by xdotool, and the
// screen read back through our SCRDUMP program (resident, F12).
#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace dos_test {

// What SCRDUMP writes: the vector table, the BIOS data area and the 80x25 text screen.
struct Dump {
    std::vector<uint8_t> bytes;

    uint32_t vector(uint8_t number) const; // segment in the high word, offset in the low
    uint8_t bios_byte(uint16_t offset) const;
    uint16_t bios_word(uint16_t offset) const;
    uint8_t character(int row, int column) const;
    uint8_t attribute(int row, int column) const;
    std::string row_text(int row) const; // CP866 converted to UTF-8, trailing blanks kept
    // The first row among `first`..`last` whose cell at `column` has `attr`; -1 when none.
    int row_with_attribute(int first, int last, int column, uint8_t attr) const;
    // The first row from `from` on whose text contains `utf8`; -1 when none.
    int find_row(const std::string& utf8, int from = 0) const;
    // Rows 0..rows-1 as raw cells (character, attribute), for exact comparison.
    std::vector<uint8_t> cells(int rows) const;
};

class DosBoxSession {
  public:
    // Why the emulator cannot run here (a tool missing), or empty when it can.
    static std::string missing_tools();

    DosBoxSession();
    ~DosBoxSession();
    DosBoxSession(const DosBoxSession&) = delete;
    DosBoxSession& operator=(const DosBoxSession&) = delete;

    const std::filesystem::path& drive() const { return drive_; }
    void put_file(const std::string& dos_name, const std::filesystem::path& from);
    void put_text(const std::string& dos_name, const std::string& bytes);
    std::optional<std::string> file(const std::string& dos_name) const;

    // The emulated video adapter, before `start`: "vgaonly", "ega", "cga", "hercules"
    // (monochrome, mode 7). The default is ZANT_DOS_MACHINE from the environment, else "vgaonly".
    void set_machine(const std::string& machine) { machine_ = machine; }
    bool monochrome() const { return machine_ == "hercules"; }
    // The version DOS reports, before `start` ("3 30", as VER SET takes it); empty leaves DOSBox's
    // own. The default is ZANT_DOS_VERSION from the environment.
    void set_dos_version(const std::string& version) { dos_version_ = version; }

    // Starts Xvfb and DOSBox; the autoexec runs RUN.BAT with these lines (CR LF added).
    void start(const std::vector<std::string>& batch_lines);

    // Types keys (xdotool key names, e.g. "alt+space", "Escape", "F6", "ctrl+Return", "a"),
    // `delay` apart.
    void keys(const std::vector<std::string>& names,
              std::chrono::milliseconds delay = std::chrono::milliseconds(120));
    void type_text(const std::string& ascii);

    // Waits until the file exists (and, when given, has at least `size` bytes).
    bool wait_for_file(const std::string& dos_name, std::size_t size = 0,
                       std::chrono::seconds timeout = std::chrono::seconds(30)) const;
    // Waits until the file holds `text` somewhere.
    bool wait_for_text(const std::string& dos_name, const std::string& text,
                       std::chrono::seconds timeout = std::chrono::seconds(30)) const;

    // Presses F12 and reads the dump that the resident SCRDUMP writes.
    Dump dump();
    // A dump written by `SCRDUMP name` from the batch file.
    std::optional<Dump> dump_file(const std::string& dos_name) const;

  private:
    void start_display();
    void wait_for_window();
    void run_xdotool(const std::vector<std::string>& arguments);

    std::filesystem::path root_;
    std::filesystem::path drive_;
    std::string display_;
    std::string machine_;
    std::string dos_version_;
    std::string window_;
    pid_t xvfb_ = -1;
    pid_t dosbox_ = -1;
};

} // namespace dos_test
