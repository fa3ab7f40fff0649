// Helpers of the importer's tests: scratch folders, files, CP866 expectations, running programs.
#pragma once

#include <string>
#include <string_view>

namespace importer::test {

// A fresh folder under the system's temporary folder, removed with everything in it at the end.
class ScratchFolder {
  public:
    ScratchFolder();
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    std::string path(std::string_view name) const;

  private:
    std::string root_;
};

void write_file(const std::string& name, std::string_view bytes);
std::string read_file(const std::string& name);

// The CP866 bytes of a UTF-8 text that CP866 holds (made independently of the code under test).
std::string cp866(std::u8string_view utf8);

struct ProgramRun {
    int exit_code = -1;
    std::string output; // standard output and standard error together
};

// Runs a shell command line, its output captured.
ProgramRun run_command(const std::string& command_line);

// A word quoted for the shell.
std::string shell_quoted(std::string_view word);

// Makes NAME.index and NAME.dict with Debian's dictfmt from a text in its -j form (":headword:"
// lines, each followed by its definition); NAME.dict.dz instead with `compress`.
void make_dictd(const std::string& name, std::string_view j_form_text, bool compress = false,
                std::string_view options = "--utf8");

} // namespace importer::test
