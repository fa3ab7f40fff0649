/*
 * Runs the build's phases in a fixed order over one BuildState, which carries the names, titles
 * and results of each phase to the next.
 */
#include "builder/vocmake.h"

#include "builder/analyse_source.h"
#include "builder/command_line.h"
#include "builder/write_dictionary.h"
#include "dictionary/console.h"
#include "dictionary/tool_messages.h"

namespace builder {

int run(int argc, char** argv) {
    namespace message = dictionary::message;
    dictionary::console::write_line(message::kMakeBanner);
    BuildState state;
    parse_command_line(argc, argv, state);
    analyse_source(state);
    write_dictionary(state);
    dictionary::console::write_line(message::kOk);
    return 0;
}

} // namespace builder
