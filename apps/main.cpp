// zant: ZANT on the simulated PC. `zant --script FILE [--drive DIR]` runs a key script.
#include "apps/script/script_runner.h"

#include <iostream>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    std::vector<std::string> arguments(argv + 1, argv + argc);
    return script::script_main(arguments, std::cout, std::cerr);
}
