/*
 * Sorts a tool's arguments into operands, known flags, help and version requests and the first
 * unknown option, then acts on the result. Parsing itself prints nothing and never stops early, so
 * a tool that answers help before refusing unknown options still gives help for "--bad --help".
 */
#include "dictionary/tool_options.h"

#include "dictionary/console.h"
#include "dictionary/tool_messages.h"

#include <algorithm>

namespace dictionary {

namespace {

constexpr std::string_view kEndOfOptions = "--";

// The size test keeps a lone "-" and an empty argument as operands.
bool is_option(const std::string& argument) {
    return argument.size() > 1 && argument[0] == '-';
}

} // namespace

bool ToolCommandLine::has(std::string_view flag) const {
    return std::find(flags.begin(), flags.end(), flag) != flags.end();
}

ToolCommandLine parse_tool_command_line(int argc, char** argv,
                                        std::initializer_list<std::string_view> own_flags) {
    ToolCommandLine line;
    bool options_ended = false;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (options_ended || !is_option(argument)) {
            // After "--" even "-x" or a second "--" lands here.
            line.operands.push_back(argument);
        } else if (argument == kEndOfOptions) {
            options_ended = true;
        } else if (argument == "--help" || argument == "-h") {
            line.help = true;
        } else if (argument == "--version") {
            line.version = true;
        } else if (std::find(own_flags.begin(), own_flags.end(), argument) != own_flags.end()) {
            // Matches whole arguments only, so "--utf8=1" is unknown. A repeated flag is stored
            // twice, which has() does not mind.
            line.flags.push_back(argument);
        } else if (line.unknown.empty()) {
            line.unknown = argument;
        }
    }
    return line;
}

bool answer_help_or_version(const ToolCommandLine& line, std::string_view program, HelpText usage,
                            std::initializer_list<HelpText> own_help) {
    // Help wins when both are given.
    if (line.help) {
        console::write_line(usage.data, usage.size);
        for (const HelpText& text : own_help)
            console::write_line(text.data, text.size);
        for (const HelpText& text : {HelpText(message::kHelpHelp), HelpText(message::kHelpVersion),
                                     HelpText(message::kHelpEnd)})
            console::write_line(text.data, text.size);
        return true;
    }
    if (line.version) {
        console::write_host(program);
        // Adjacent literals are joined at compile time, so ZANT_VERSION must be a string literal.
        console::write_host(" (zant) " ZANT_VERSION);
        console::line_end();
        return true;
    }
    return false;
}

void refuse_unknown_option(const ToolCommandLine& line) {
    if (!line.unknown.empty()) console::fatal_error(message::kUnknownOption, line.unknown);
}

} // namespace dictionary
