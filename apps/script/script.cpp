/*
 * Turns the text of a key script into a list of steps and runs none of them. parse_script cuts the
 * text into lines, drops blank ones and comments, and hands the rest, split into a name and what
 * follows, to parse_step, which fills one Step or returns a complaint. The small readers for
 * numbers, adapters, versions and key-reading ways return nothing on bad input, and parse_step
 * chooses the message. Parsing stops at the first complaint; the Script then holds that error and
 * the steps before it.
 */
#include "apps/script/script.h"

#include "dictionary/cp866.h"

#include <charconv>

namespace script {

using platform::sim::Adapter;

namespace {

struct Line {
    std::string_view word; // the step's name
    std::string_view rest; // after the name and one space, kept as written
};

// The name ends at the first space. A tab does not end it, so "key", a tab and "Esc" make one
// unknown name. Both views point into the script's text, which must outlive them.
Line split(std::string_view text) {
    size_t space = text.find(' ');
    if (space == std::string_view::npos) return {text, {}};
    return {text.substr(0, space), text.substr(space + 1)};
}

std::string_view trimmed(std::string_view text) {
    size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    size_t last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

// Takes decimal digits and nothing else: from_chars refuses a sign or a leading space and reports
// overflow, and the check of the end turns away leftovers, as in "12x".
std::optional<unsigned> number(std::string_view text) {
    unsigned value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size() || text.empty())
        return std::nullopt;
    return value;
}

std::optional<std::string> utf8_to_cp866(std::string_view text) {
    std::string result;
    if (!dictionary::cp866::from_utf8(reinterpret_cast<const uint8_t*>(text.data()), text.size(),
                                      [&result](uint8_t byte) { result.push_back(char(byte)); }))
        return std::nullopt;
    return result;
}

std::optional<Adapter> adapter(std::string_view name) {
    if (name == "mda") return Adapter::mda;
    if (name == "cga") return Adapter::cga;
    if (name == "ega") return Adapter::ega;
    if (name == "vga") return Adapter::vga;
    return std::nullopt;
}

// The minor part must have two digits: "3.30" gives 3 and 30, while "3.3" is refused rather than
// read as 3.03 or 3.30. Two digits stop at 99 and the major part is held to 255, so both fit their
// bytes.
std::optional<platform::sim::DosVersion> dos_version(std::string_view text) {
    size_t dot = text.find('.');
    if (dot == std::string_view::npos) return std::nullopt;
    std::optional<unsigned> major = number(text.substr(0, dot));
    std::string_view minor_text = text.substr(dot + 1);
    std::optional<unsigned> minor = number(minor_text);
    if (!major || !minor || *major > 255 || minor_text.size() != 2) return std::nullopt;
    return platform::sim::DosVersion{uint8_t(*major), uint8_t(*minor)};
}

// How the foreground program reads its keys, by the names SHOWKEYS.COM takes on DOS.
using Reading = platform::sim::TextProgram::Reading;
struct Way {
    std::string_view name;
    Reading reading;
};
constexpr Way kWays[] = {
    {"16-00", Reading::bios_read},          {"16-01", Reading::bios_peek_read},
    {"16-10", Reading::bios_read_extended}, {"16-11", Reading::bios_peek_read_extended},
    {"21-01", Reading::dos_read_echo},      {"21-06", Reading::dos_poll},
    {"21-07", Reading::dos_read_raw},       {"21-08", Reading::dos_read},
    {"21-0A", Reading::dos_read_line},      {"21-3F", Reading::dos_read_handle},
    {"BDA", Reading::bios_buffer},
};

// Names are compared exactly, so "21-0a" in lower case is not found.
std::optional<Reading> way(std::string_view name) {
    for (const Way& w : kWays)
        if (w.name == name) return w.reading;
    return std::nullopt;
}

bool one_of(unsigned value, std::initializer_list<unsigned> allowed) {
    for (unsigned a : allowed)
        if (a == value) return true;
    return false;
}

// Fills `step` from the line; gives the complaint when the line is no step.
std::optional<std::string> parse_step(Line line, Step& step) {
    std::string_view argument = trimmed(line.rest);
    // The kind is set before the argument is looked at; on a complaint parse_script drops the
    // step, so a half-filled one does no harm.
    auto plain = [&](StepKind kind) -> std::optional<std::string> {
        step.kind = kind;
        if (!argument.empty()) return "'" + std::string(line.word) + "' takes no argument";
        return std::nullopt;
    };
    std::string_view word = line.word;
    if (word == "adapter") {
        step.kind = StepKind::adapter;
        std::optional<Adapter> value = adapter(argument);
        if (!value) return "adapter must be mda, cga, ega or vga";
        step.adapter = *value;
    } else if (word == "mode" || word == "rows" || word == "wait") {
        step.kind = word == "mode"   ? StepKind::mode
                    : word == "rows" ? StepKind::rows
                                     : StepKind::wait;
        // The number of `wait` is bounded by the unsigned type alone; `mode` and `rows` go on to a
        // short list of values, all of which fit the byte the runner stores them in.
        std::optional<unsigned> value = number(argument);
        if (!value) return "'" + std::string(word) + "' needs a number";
        if (step.kind == StepKind::mode && !one_of(*value, {2, 3, 7}))
            return "mode must be 2, 3 or 7";
        if (step.kind == StepKind::rows && !one_of(*value, {25, 43, 50}))
            return "rows must be 25, 43 or 50";
        step.number = *value;
    } else if (word == "dos") {
        step.kind = StepKind::dos;
        std::optional<platform::sim::DosVersion> version = dos_version(argument);
        if (!version) return "dos needs a version such as 3.30";
        step.dos = *version;
    } else if (word == "start") {
        step.kind = StepKind::start;
        // An empty argument is accepted here, unlike for `text`: it starts the program with no
        // command tail.
        step.argument = std::string(argument);
    } else if (word == "text") {
        step.kind = StepKind::text;
        if (argument.empty()) return "text needs a file name";
        step.argument = std::string(argument);
    } else if (word == "cursor") {
        step.kind = StepKind::cursor;
        // With "5   10" the row is "5", and trimming the rest gives "10". A third number stays in
        // the column's text, "10 3", and makes it fail.
        Line position = split(argument);
        std::optional<unsigned> row = number(position.word);
        std::optional<unsigned> column = number(trimmed(position.rest));
        // The limits are the last row of a 50-row screen and the last of 80 columns; the rows the
        // script configured are not consulted.
        if (!row || !column || *row > 49 || *column > 79)
            return "cursor needs ROW COL on the screen";
        step.number = *row;
        step.column = *column;
    } else if (word == "key") {
        step.kind = StepKind::key;
        std::optional<KeyPress> key = parse_key_name(argument);
        if (!key) return "no key is named '" + std::string(argument) + "'";
        step.key = *key;
    } else if (word == "type") {
        step.kind = StepKind::type;
        // Uses line.rest instead of the trimmed argument, because blanks are text to type: after
        // the one separating space, a further space is a valid text, while nothing at all is
        // refused.
        std::optional<std::string> text = utf8_to_cp866(line.rest);
        if (!text || text->empty()) return "type needs text that CP866 holds";
        step.argument = *text;
    } else if (word == "reads") {
        step.kind = StepKind::reads;
        std::optional<Reading> reading = way(argument);
        if (!reading)
            return "reads takes 16-00, 16-01, 16-10, 16-11, 21-01, 21-06, 21-07, 21-08, 21-0A, "
                   "21-3F or BDA";
        step.reading = *reading;
    } else if (word == "hide-cursor") {
        return plain(StepKind::hide_cursor);
    } else if (word == "screen") {
        return plain(StepKind::screen);
    } else if (word == "attrs") {
        return plain(StepKind::attrs);
    } else if (word == "cursor?") {
        return plain(StepKind::cursor_query);
    } else if (word == "typed") {
        return plain(StepKind::typed);
    } else if (word == "tone?") {
        return plain(StepKind::tone_query);
    } else if (word == "exit?") {
        return plain(StepKind::exit_query);
    } else {
        return "unknown step '" + std::string(word) + "'";
    }
    return std::nullopt;
}

} // namespace

Script parse_script(std::string_view text) {
    Script script;
    int line_number = 0;
    while (!text.empty()) {
        // Blank lines and comments are counted too, so the number in a message matches the line in
        // the file.
        ++line_number;
        size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // A last line without LF leaves an empty view, which ends the loop.
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        std::string_view content = trimmed(line);
        // Tested on the trimmed line, so an indented # starts a comment too. Past this point the
        // line has a character that is not blank, so the search for the indent below cannot fail.
        if (content.empty() || content.front() == '#') continue;
        Step step;
        step.line = line_number;
        // The text of `type` keeps its spaces, leading and trailing ones included.
        size_t indent = line.find_first_not_of(" \t");
        if (std::optional<std::string> complaint = parse_step(split(line.substr(indent)), step)) {
            script.error = ScriptError{line_number, *complaint};
            return script;
        }
        script.steps.push_back(std::move(step));
    }
    return script;
}

} // namespace script
