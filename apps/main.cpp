// zant: ZANT on the simulated PC. `zant --script FILE [--drive DIR]` runs a key script; otherwise
// zant runs a program in a pseudo-terminal with ZANT over it (apps/terminal), or shows it over a
// tmux pane (apps/tmux).
#include "apps/script/script_runner.h"
#include "apps/terminal/terminal_main.h"

#include <algorithm>
#include <iostream>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    std::vector<std::string> arguments(argv + 1, argv + argc);
    auto options_end = std::find(arguments.begin(), arguments.end(), "--");
    if (std::find(arguments.begin(), options_end, "--script") != options_end)
        return script::script_main(arguments, std::cout, std::cerr);
    return terminal::terminal_main(arguments);
}
