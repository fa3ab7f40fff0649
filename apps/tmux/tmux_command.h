// tmux commands run as the tmux program with an argument vector, never through a shell, so that
// no pane id, path or typed text can become part of a command line.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace tmux {

struct TmuxResult {
    int exit_code = -1; // -1: tmux could not be run, or a signal ended it
    std::string output;
};

// One tmux command: its name and arguments, each word as it is meant.
using TmuxCommand = std::vector<std::string>;

// Runs tmux (the server of $TMUX) with `commands` one after another, its standard output
// captured, its errors on ours; waits for it.
TmuxResult run_tmux(const std::vector<TmuxCommand>& commands);

// A tmux started with its output to be read when it is needed.
struct RunningTmux {
    pid_t pid = -1;
    int output = -1;
};
RunningTmux start_tmux_reading(const std::vector<TmuxCommand>& commands);
// Its output and exit code, once it has ended.
TmuxResult finish_tmux(RunningTmux& running);

// An argument as tmux's command line keeps it: tmux takes an argument that ends in ';' as the end
// of a command, and one that ends in "\;" as ending in ';'.
std::string tmux_argument(const std::string& word);

} // namespace tmux
