/*
 * Passes one BuildState through command line, analysis and writing, each step relying on what the
 * earlier ones left in it.
 */
#include "builder/vocmake.h"

#include "builder/analyse_source.h"
#include "builder/command_line.h"
#include "builder/write_dictionary.h"
#include "dictionary/console.h"
#include "dictionary/tool_messages.h"
#include "dictionary/tool_options.h"

namespace builder {

int run(int argc, char** argv) {
    namespace message = dictionary::message;
    const dictionary::ToolCommandLine line = dictionary::parse_tool_command_line(argc, argv);
    // Answered before the banner, so such a run builds nothing.
    if (dictionary::answer_help_or_version(line, "VocMake", message::kMakeUsage)) return 0;
    dictionary::console::write_line(message::kMakeBanner);
    dictionary::refuse_unknown_option(line);
    BuildState state;
    parse_command_line(line.operands, state);
    analyse_source(state);
    // Also throws for a sort that failed earlier, kept in state.sort_result until here.
    write_dictionary(state);
    dictionary::console::write_line(message::kOk);
    return 0;
}

} // namespace builder
