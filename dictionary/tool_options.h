// The tools' command line as Linux programs take it: -h/--help and --version answered on
// standard output, "--" ending the options, an option the tool does not know refused by name;
// everything else is an operand (a file name, a title).
#pragma once

#include "dictionary/cp866.h"

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace dictionary {

struct ToolCommandLine {
    std::vector<std::string> operands;
    std::vector<std::string> flags; // the tool's own options that were given
    bool help = false;
    bool version = false;
    std::string unknown; // the first option the tool does not know; empty when none

    bool has(std::string_view flag) const;
};

// `own_flags` are the tool's options besides the common ones, each without a value. A lone "-"
// is an operand.
ToolCommandLine parse_tool_command_line(int argc, char** argv,
                                        std::initializer_list<std::string_view> own_flags = {});

// A CP866 text of the tool's help.
struct HelpText {
    const uint8_t* data;
    size_t size;
    template <size_t N>
    HelpText(const cp866::Text<N>& text) : data(text.data()), size(text.size()) {}
};

// Answers --help (the usage line, the options, one a line) or --version ("VocMake (zant) 3.2.0")
// on standard output; gives true when it did, and the tool then ends with 0.
bool answer_help_or_version(const ToolCommandLine& line, std::string_view program, HelpText usage,
                            std::initializer_list<HelpText> own_help = {});

// Ends the program through fatal_error when the line holds an option the tool does not know.
void refuse_unknown_option(const ToolCommandLine& line);

} // namespace dictionary
