// VocMake, VocJoin and VocList run inside this process, as their main functions run them. A fatal
// error, which would end the process, comes back as the message the tool gave it; what the tool
// writes to the console is dropped.
#pragma once

#include <string>
#include <vector>

namespace fuzz {

struct ToolOutcome {
    int exit_code = 0;
    std::string message; // CP866: the fatal error's message, the file name not included
    std::string name;    // the file name that followed the message, if any

    bool failed() const { return exit_code != 0; }
};

// `arguments` without the program name; the tool runs with `directory` as current directory.
ToolOutcome run_vocmake(const std::string& directory, const std::vector<std::string>& arguments);
ToolOutcome run_vocjoin(const std::string& directory, const std::vector<std::string>& arguments);
ToolOutcome run_voclist(const std::string& directory, const std::vector<std::string>& arguments);

} // namespace fuzz
