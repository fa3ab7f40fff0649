/*
 * Fills the shared state's source name, dictionary name and two header titles from the operands,
 * with a default text for each title not given.
 */
#include "builder/command_line.h"

#include "dictionary/argument_text.h"
#include "dictionary/console.h"
#include "dictionary/tool_messages.h"

namespace builder {

namespace {

constexpr size_t kRequiredArguments = 2;
// Zero-based operand indices: the titles are the third and fourth operands.
constexpr size_t kTitle1Argument = 2;
constexpr size_t kTitle2Argument = 3;

template <size_t N, size_t M>
dictionary::LengthString<N> title_of(const dictionary::cp866::Text<M>& default_title,
                                     const std::vector<std::string>& operands, size_t argument) {
    dictionary::LengthString<N> text;
    // Presence alone decides, so an empty operand still displaces the default; with three
    // operands, 3 > 2 takes the first title from them and 3 > 3 leaves the second at its default.
    if (operands.size() > argument)
        text = dictionary::argument_to_cp866<N>(operands[argument]);
    else
        text.assign(default_title.data(), default_title.size());
    return spaced_title(text);
}

} // namespace

void parse_command_line(const std::vector<std::string>& operands, BuildState& state) {
    // Must precede the reads of operands[0] and operands[1]; operands past the fourth are ignored.
    if (operands.size() < kRequiredArguments)
        dictionary::console::fatal_error(dictionary::message::kMakeUsage);
    state.source_name = operands[0];
    state.dictionary_name = dictionary::with_default_extension(operands[1]);
    state.header.title1 = title_of<dictionary::kTitle1Capacity>(dictionary::message::kDefaultTitle1,
                                                                operands, kTitle1Argument);
    state.header.title2 = title_of<dictionary::kTitle2Capacity>(dictionary::message::kDefaultTitle2,
                                                                operands, kTitle2Argument);
}

} // namespace builder
