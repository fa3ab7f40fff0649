// A key script of arbitrary bytes given to the script runner's parser, and each of its lines given
// to the key-name parser. Steps name their own lines in order; the text before a faulty line parses
// to the same steps without the fault.
#include "apps/script/script.h"
#include "fuzz/targets.h"

#include <algorithm>

namespace fuzz {

namespace {

int line_count(std::string_view text) {
    return int(std::count(text.begin(), text.end(), '\n')) + (text.empty() ? 0 : 1);
}

// The text of lines 1 to `last`.
std::string_view first_lines(std::string_view text, int last) {
    size_t end = 0;
    for (int line = 0; line < last; ++line) {
        end = text.find('\n', end);
        if (end == std::string_view::npos) return text;
        ++end;
    }
    return text.substr(0, end);
}

void check_steps(const script::Script& parsed, int lines) {
    int previous = 0;
    for (const script::Step& step : parsed.steps) {
        check(step.line > previous && step.line <= lines, "steps name their lines in order");
        previous = step.line;
        if (step.kind == script::StepKind::type)
            check(!step.argument.empty(), "a typing step has text");
        if (step.kind == script::StepKind::key)
            check(step.key.scan != 0 || step.key.character.has_value(), "a key step has a key");
    }
    if (parsed.error)
        check(parsed.error->line > previous && parsed.error->line <= lines,
              "the faulty line comes after the steps");
}

} // namespace

void script_parser(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const script::Script parsed = script::parse_script(text);
    check_steps(parsed, line_count(text));
    if (parsed.error) {
        const script::Script before =
            script::parse_script(first_lines(text, parsed.error->line - 1));
        check(!before.error && before.steps.size() == parsed.steps.size(),
              "the lines before the faulty one parse to the same steps");
    }
    size_t start = 0;
    while (start < text.size()) {
        size_t end = std::min(text.find('\n', start), text.size());
        script::parse_key_name(text.substr(start, end - start));
        start = end + 1;
    }
}

} // namespace fuzz

ZANT_FUZZ_TARGET(fuzz::script_parser)
