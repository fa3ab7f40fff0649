/*
 * Turns the program's arguments into the names and header titles of the build state. The count is
 * checked before the two required names are read. Each title then comes from its own argument or a
 * default, and passes through spaced_title either way.
 */
#include "builder/command_line.h"

#include "dictionary/argument_text.h"
#include "dictionary/console.h"
#include "dictionary/tool_messages.h"

namespace builder {

namespace {

constexpr int kRequiredArguments = 2;
constexpr int kTitle1Argument = 3;
constexpr int kTitle2Argument = 4;

template <size_t N, size_t M>
dictionary::LengthString<N> title_of(const dictionary::cp866::Text<M>& default_title, int argc,
                                     char** argv, int argument) {
    dictionary::LengthString<N> text;
    // argc counts the program's name too, so argc - 1 is the last argument's index: with argc 4,
    // argument 3 is read and argument 4 takes its default.
    if (argc - 1 >= argument)
        text = dictionary::argument_to_cp866<N>(argv[argument]);
    else
        text.assign(default_title.data(), default_title.size());
    return spaced_title(text);
}

} // namespace

void parse_command_line(int argc, char** argv, BuildState& state) {
    if (argc - 1 < kRequiredArguments)
        dictionary::console::fatal_error(dictionary::message::kMakeUsage);
    state.source_name = argv[1];
    state.dictionary_name = dictionary::with_default_extension(argv[2]);
    state.header.title1 = title_of<dictionary::kTitle1Capacity>(dictionary::message::kDefaultTitle1,
                                                                argc, argv, kTitle1Argument);
    state.header.title2 = title_of<dictionary::kTitle2Capacity>(dictionary::message::kDefaultTitle2,
                                                                argc, argv, kTitle2Argument);
}

} // namespace builder
