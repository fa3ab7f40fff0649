/*
 * Starts tmux as a child process with its output in a pipe, and collects that output and the exit
 * code later. `start_tmux_reading` returns while tmux still runs, so the caller can work
 * meanwhile; `finish_tmux` then has to be called to close the pipe and reap the child. `run_tmux`
 * does both at once.
 */
#include "apps/tmux/tmux_command.h"

#include <cerrno>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace tmux {

namespace {

constexpr char kTmuxProgram[] = "tmux";
// What ends one command and begins the next on tmux's command line.
constexpr char kSeparator[] = ";";

// The pointers lead into `words`, which has to outlive the result and stay unchanged; the null
// ends the vector as exec expects.
std::vector<char*> argv_of(std::vector<std::string>& words) {
    std::vector<char*> argv;
    for (std::string& w : words)
        argv.push_back(w.data());
    argv.push_back(nullptr);
    return argv;
}

pid_t spawn_tmux(const std::vector<TmuxCommand>& commands, int output) {
    std::vector<std::string> words{kTmuxProgram};
    for (const TmuxCommand& command : commands) {
        // Pushed without `tmux_argument`, so it stays a separator: {{"a", "b"}, {"c"}} becomes
        // tmux a b ; c.
        if (words.size() > 1) words.push_back(kSeparator);
        for (const std::string& w : command)
            words.push_back(tmux_argument(w));
    }
    std::vector<char*> argv = argv_of(words);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    // The copy on standard output lacks close-on-exec and so survives into tmux, which the pipe's
    // own descriptor does not need to.
    posix_spawn_file_actions_adddup2(&actions, output, STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, output);
    pid_t child = -1;
    if (posix_spawnp(&child, kTmuxProgram, &actions, nullptr, argv.data(), environ) != 0)
        child = -1;
    posix_spawn_file_actions_destroy(&actions);
    return child;
}

// The exit code of a started tmux (-1 when a signal ended it); waits for it.
int wait_for_tmux(pid_t child) {
    int status = 0;
    while (waitpid(child, &status, 0) < 0)
        if (errno != EINTR) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace

std::string tmux_argument(const std::string& word) {
    // Only a final ';' matters: "a;" becomes "a\;" while "a;b" stays as it is.
    if (word.empty() || word.back() != ';') return word;
    return word.substr(0, word.size() - 1) + "\\;";
}

RunningTmux start_tmux_reading(const std::vector<TmuxCommand>& commands) {
    RunningTmux running;
    int pipe_ends[2];
    if (pipe2(pipe_ends, O_CLOEXEC) != 0) return running;
    running.pid = spawn_tmux(commands, pipe_ends[1]);
    // Our copy of the writing end has to go, or the reads in `finish_tmux` would never meet the
    // end of the output.
    close(pipe_ends[1]);
    if (running.pid < 0)
        close(pipe_ends[0]);
    else
        running.output = pipe_ends[0];
    return running;
}

TmuxResult finish_tmux(RunningTmux& running) {
    TmuxResult result;
    if (running.pid < 0) return result;
    char buffer[65536];
    // Read to the end before waiting: a tmux with more output than the pipe holds would block, and
    // a wait placed first would never return.
    for (;;) {
        ssize_t n = read(running.output, buffer, sizeof buffer);
        if (n > 0)
            result.output.append(buffer, size_t(n));
        else if (n == 0 || errno != EINTR)
            break;
    }
    close(running.output);
    result.exit_code = wait_for_tmux(running.pid);
    // Back to -1, so a second call returns an empty result with exit code -1, as after a failed
    // start.
    running = {};
    return result;
}

TmuxResult run_tmux(const std::vector<TmuxCommand>& commands) {
    RunningTmux running = start_tmux_reading(commands);
    return finish_tmux(running);
}

} // namespace tmux
