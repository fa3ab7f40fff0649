#include "builder/analyse_source.h"
#include "builder/command_line.h"
#include "builder/sort_entries.h"
#include "dictionary/console.h"
#include "dictionary/tool_messages.h"

int main(int argc, char** argv) {
    namespace message = dictionary::message;
    dictionary::console::write_line(message::kMakeBanner);
    builder::BuildState state;
    builder::parse_command_line(argc, argv, state);
    builder::analyse_source(state);
    builder::sort_entries(state);
    dictionary::console::write_line(message::kOk);
    return 0;
}
