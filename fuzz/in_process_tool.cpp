/*
 * Runs a command-line tool's run function as an ordinary call. The three public functions differ
 * only in the function and program name they hand to run_program, which builds an argv, switches
 * directory and output through two guard objects and turns a FatalError into a ToolOutcome.
 * Current directory and standard output belong to the whole process, so two runs must not overlap.
 */
#include "fuzz/in_process_tool.h"

#include "builder/vocmake.h"
#include "dictionary/console.h"
#include "lister/list_dictionary.h"
#include "merger/merge_dictionaries.h"

#include <cstdio>
#include <fcntl.h>
#include <stdexcept>
#include <string_view>
#include <unistd.h>

namespace fuzz {
namespace {

// The console (standard output) goes to /dev/null while a tool runs.
class QuietConsole {
  public:
    QuietConsole() {
        // Without this flush, text that the caller had printed but stdio still held would end up
        // in /dev/null.
        std::fflush(stdout);
        saved_ = ::dup(STDOUT_FILENO);
        int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        ::dup2(null, STDOUT_FILENO);
        ::close(null);
    }
    ~QuietConsole() {
        // The tool's buffered text has to leave while descriptor 1 is still /dev/null; after the
        // dup2 it would reach the real console.
        std::fflush(stdout);
        ::dup2(saved_, STDOUT_FILENO);
        ::close(saved_);
    }
    QuietConsole(const QuietConsole&) = delete;
    QuietConsole& operator=(const QuietConsole&) = delete;

  private:
    int saved_ = -1;
};

class InDirectory {
  public:
    // An open descriptor leads back to the old directory without needing its path.
    explicit InDirectory(const std::string& directory) : saved_(::open(".", O_RDONLY | O_CLOEXEC)) {
        if (::chdir(directory.c_str()) != 0) throw std::runtime_error("no directory " + directory);
    }
    ~InDirectory() {
        if (::fchdir(saved_) != 0) std::perror("fchdir");
        ::close(saved_);
    }
    InDirectory(const InDirectory&) = delete;
    InDirectory& operator=(const InDirectory&) = delete;

  private:
    int saved_;
};

ToolOutcome run_program(int (*program)(int, char**), const char* program_name,
                        const std::string& directory, const std::vector<std::string>& arguments) {
    std::vector<std::string> words{program_name};
    words.insert(words.end(), arguments.begin(), arguments.end());
    // These pointers refer to the strings in `words`, which must not grow or change from here on.
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(word.data());
    // As for main, argv ends in a null pointer that argc does not count.
    argv.push_back(nullptr);

    InDirectory in(directory);
    QuietConsole quiet;
    ToolOutcome outcome;
    try {
        outcome.exit_code = program(int(words.size()), argv.data());
    } catch (const dictionary::console::FatalError& fatal) {
        // The tool's main would report it and end; unwinding has closed the open files.
        outcome.exit_code = 1;
        outcome.message.assign(reinterpret_cast<const char*>(fatal.message), fatal.length);
        outcome.name = fatal.name;
    }
    return outcome;
}

} // namespace

ToolOutcome run_vocmake(const std::string& directory, const std::vector<std::string>& arguments) {
    return run_program(builder::run, "VocMake", directory, arguments);
}

ToolOutcome run_vocjoin(const std::string& directory, const std::vector<std::string>& arguments) {
    return run_program(merger::run, "VocJoin", directory, arguments);
}

ToolOutcome run_voclist(const std::string& directory, const std::vector<std::string>& arguments) {
    return run_program(lister::run, "VocList", directory, arguments);
}

} // namespace fuzz
