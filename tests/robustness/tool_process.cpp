#include "tests/robustness/tool_process.h"

#include "dictionary/console.h"
#include "fuzz/scratch.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace robustness {

namespace {

namespace fs = std::filesystem;

constexpr uid_t kNobody = 65534;
constexpr gid_t kNoGroup = 65534;

unsigned faults_injected = 0;

// Prints the count once every test of the program has run.
class FaultFigures : public testing::Environment {
  public:
    void TearDown() override {
        if (faults_injected > 0) std::printf("robustness: %u faults injected\n", faults_injected);
    }
};
const testing::Environment* const kFigures = testing::AddGlobalTestEnvironment(new FaultFigures);

[[noreturn]] void exec_child(const std::string& program, const std::vector<std::string>& arguments,
                             const std::string& directory, const Faults& faults, int output) {
    dup2(output, STDOUT_FILENO);
    if (chdir(directory.c_str()) != 0) _exit(126);
    if (faults.file_size_limit) {
        // A write past the limit then fails with EFBIG instead of killing the process.
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit{*faults.file_size_limit, *faults.file_size_limit};
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(126);
    }
    if (faults.address_space_limit) {
        rlimit limit{*faults.address_space_limit, *faults.address_space_limit};
        if (setrlimit(RLIMIT_AS, &limit) != 0) _exit(126);
    }
    if (faults.ordinary_user && geteuid() == 0 && (setgid(kNoGroup) != 0 || setuid(kNobody) != 0))
        _exit(126);
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    execv(program.c_str(), argv.data());
    _exit(127);
}

} // namespace

ProcessResult run_tool(const std::string& program, const std::vector<std::string>& arguments,
                       const std::string& directory, const Faults& faults) {
    int pipe_ends[2];
    EXPECT_EQ(pipe(pipe_ends), 0);
    std::fflush(stdout);
    const pid_t child = fork();
    if (child == 0) {
        close(pipe_ends[0]);
        exec_child(program, arguments, directory, faults, pipe_ends[1]);
    }
    close(pipe_ends[1]);
    std::string raw;
    char buffer[4096];
    ssize_t got;
    while ((got = read(pipe_ends[0], buffer, sizeof buffer)) > 0)
        raw.append(buffer, size_t(got));
    close(pipe_ends[0]);
    int status = 0;
    waitpid(child, &status, 0);
    ProcessResult result;
    result.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.output = raw;
    EXPECT_NE(result.exit_code, 126) << "the fault could not be arranged";
    if (!faults.address_space_limit) {
        EXPECT_NE(result.exit_code, 127) << "no program " << program;
    }
    return result;
}

void count_fault() {
    ++faults_injected;
}

Folder::Folder() {
    std::string pattern = "/tmp/zant_robustness_XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) ADD_FAILURE() << "mkdtemp";
    path_ = pattern;
    fs::permissions(path_, fs::perms::all);
}

Folder::~Folder() {
    std::error_code ignored;
    // Give back what a test took away, so that everything can be removed.
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(path_, ignored))
        if (!entry.is_symlink())
            fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add, ignored);
    fs::remove_all(path_, ignored);
}

void Folder::write(const std::string& name, const std::string& bytes) const {
    fuzz::write_file(file(name), bytes);
}

std::string Folder::read(const std::string& name) const {
    return fuzz::read_file(file(name));
}

bool Folder::exists(const std::string& name) const {
    std::error_code ignored;
    return fs::exists(fs::symlink_status(file(name), ignored));
}

std::map<std::string, std::string> Folder::snapshot() const {
    std::map<std::string, std::string> files;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(path_)) {
        const std::string name = fs::relative(entry.path(), path_).string();
        if (entry.is_symlink())
            files[name] = "-> " + fs::read_symlink(entry.path()).string();
        else if (entry.is_directory())
            files[name] = "<dir>";
        else
            files[name] = fuzz::read_file(entry.path().string());
    }
    return files;
}

std::string console_text(const std::string& cp866) {
    return dictionary::console::to_utf8(reinterpret_cast<const uint8_t*>(cp866.data()),
                                        cp866.size());
}

} // namespace robustness
