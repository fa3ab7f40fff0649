/*
 * Starts a program in a child process and gathers what it prints, through pipes (run_process) or
 * on a pseudo-terminal (run_on_terminal). With pipes, exec_child sets up descriptors, directory,
 * limits and user in the child, then calls exec; a step that fails goes back as text over a second
 * pipe. The parent reads both pipes to their end before it waits for the child, and a setup
 * failure becomes a test failure.
 */
#include "tests/support/process.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <pty.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>

namespace support {

namespace {

// What the child could not do, written to the parent through a pipe that exec closes.
[[noreturn]] void fail(int report, const char* what) {
    const std::string message = std::string(what) + ": " + std::strerror(errno);
    [[maybe_unused]] ssize_t written = write(report, message.data(), message.size());
    // _exit skips the exit handlers and stdio buffers that the child inherited from the test
    // program.
    _exit(127);
}

// Puts `from` in the place of `to` and closes it, so that nothing the program starts (a server
// that stays behind) keeps a second copy open.
void move_descriptor(int from, int to, int report, const char* what) {
    // A negative `from` lets callers pass the result of open directly; errno then still holds
    // open's error.
    if (from < 0 || dup2(from, to) < 0) fail(report, what);
    // When both are the same number, closing it would lose the descriptor just put in place.
    if (from != to) close(from);
}

[[noreturn]] void exec_child(const std::string& program, const std::vector<std::string>& arguments,
                             const ProcessOptions& options, int output, int report) {
    // Must come before the next line, which closes `output`.
    if (options.with_errors && dup2(output, STDERR_FILENO) < 0) fail(report, "standard error");
    move_descriptor(output, STDOUT_FILENO, report, "standard output");
    if (!options.errors_file.empty())
        move_descriptor(open(options.errors_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644),
                        STDERR_FILENO, report, options.errors_file.c_str());
    if (!options.input.empty())
        move_descriptor(open(options.input.c_str(), O_RDONLY), STDIN_FILENO, report,
                        options.input.c_str());
    // The files above are opened first, so their relative paths start from the parent's directory,
    // while a relative program path with a slash starts from the new one.
    if (!options.directory.empty() && chdir(options.directory.c_str()) != 0)
        fail(report, options.directory.c_str());
    if (options.file_size_limit) {
        // A write past the limit then fails with EFBIG instead of killing the process.
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{*options.file_size_limit, *options.file_size_limit};
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0) fail(report, "file size limit");
    }
    if (options.address_space_limit) {
        const rlimit limit{*options.address_space_limit, *options.address_space_limit};
        if (setrlimit(RLIMIT_AS, &limit) != 0) fail(report, "address space limit");
    }
    // The group changes first: once setuid has given up root, setgid would be refused.
    if (options.user && (setgid(options.user->gid) != 0 || setuid(options.user->uid) != 0))
        fail(report, "another user");
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    execvp(program.c_str(), argv.data());
    // Reached only when execvp returns, which it does only on failure.
    fail(report, program.c_str());
}

std::string read_all(int from) {
    std::string bytes;
    char buffer[4096];
    ssize_t got;
    // Ends when no process holds the write end any more; a read interrupted by a signal is tried
    // again.
    while ((got = read(from, buffer, sizeof buffer)) > 0 || (got < 0 && errno == EINTR))
        if (got > 0) bytes.append(buffer, size_t(got));
    close(from);
    return bytes;
}

} // namespace

ProcessResult run_process(const std::string& program, const std::vector<std::string>& arguments,
                          const ProcessOptions& options) {
    ProcessResult result;
    int output[2];
    int report[2];
    // A successful exec closes the report pipe unwritten, so an empty report means that the
    // program was started.
    if (pipe(output) != 0 || pipe2(report, O_CLOEXEC) != 0) {
        ADD_FAILURE() << "no pipe for " << program;
        return result;
    }
    std::fflush(stdout);
    const pid_t child = fork();
    if (child < 0) {
        for (int end : {output[0], output[1], report[0], report[1]})
            close(end);
        ADD_FAILURE() << "cannot start " << program;
        return result;
    }
    if (child == 0) {
        close(output[0]);
        close(report[0]);
        exec_child(program, arguments, options, output[1], report[1]);
    }
    // While the parent held these write ends, read_all would never see the end of the pipes.
    close(output[1]);
    close(report[1]);
    // Read before waitpid, as a child with more output than the pipe holds would block and never
    // exit.
    result.output = read_all(output[0]);
    const std::string failure = read_all(report[0]);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {}
    // A child ended by a signal has no exit code and gives -1.
    result.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    if (!failure.empty()) ADD_FAILURE() << "cannot run " << program << ": " << failure;
    return result;
}

std::string run_on_terminal(const std::string& program, const std::vector<std::string>& arguments,
                            const std::string& directory) {
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    std::fflush(stdout);
    int master = -1;
    const pid_t child = forkpty(&master, nullptr, nullptr, nullptr);
    if (child < 0) {
        ADD_FAILURE() << "no pseudo-terminal for " << program;
        return {};
    }
    if (child == 0) {
        if (!directory.empty() && chdir(directory.c_str()) != 0) _exit(127);
        execv(program.c_str(), argv.data());
        _exit(127);
    }
    std::string shown;
    char block[4096];
    // Once the last user of the terminal side has closed it, Linux makes this read fail with EIO,
    // which ends the loop just as 0 does.
    for (ssize_t got;
         (got = read(master, block, sizeof block)) > 0 || (got < 0 && errno == EINTR);) {
        if (got > 0) shown.append(block, size_t(got));
    }
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {}
    // Closed after the wait, since closing the master hangs up the terminal and could end a child
    // still running.
    close(master);
    return shown;
}

} // namespace support
