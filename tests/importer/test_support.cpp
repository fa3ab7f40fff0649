/*
 * Writes and reads test files as raw bytes, and builds dictd databases by running dictfmt and, on
 * request, dictzip. The text for dictfmt is first saved beside the database as NAME.source and
 * given to it as input. A tool that fails raises a fatal test failure, which ends just make_dictd,
 * so a caller that must stop too wraps the call in ASSERT_NO_FATAL_FAILURE.
 */
#include "test_support.h"

#include "tests/support/process.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <ranges>
#include <sstream>
#include <vector>

namespace importer::test {

void write_file(const std::string& name, std::string_view bytes) {
    std::ofstream file(name, std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), std::streamsize(bytes.size()));
    // One check serves for both steps: a stream that did not open stays failed through write().
    if (!file) throw std::runtime_error("cannot write " + name);
}

// A file that cannot be opened gives an empty text, not an error.
std::string read_file(const std::string& name) {
    std::ifstream file(name, std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

void make_dictd(const std::string& name, std::string_view j_form_text, bool compress,
                std::string_view options) {
    const std::string source = name + ".source";
    write_file(source, j_form_text);
    std::vector<std::string> arguments{"-j"};
    // Each space parts two arguments, so two spaces in a row would pass an empty one.
    for (const auto word : std::views::split(options, ' '))
        arguments.emplace_back(word.begin(), word.end());
    // dictfmt hands the name on to sort unquoted: given from its own folder, a space in the
    // folder's name does no harm.
    const std::filesystem::path path(name);
    arguments.insert(arguments.end(), {"-s", "test", "-u", "test", path.filename().string()});
    const support::ProcessResult format = support::run_process(
        "dictfmt", arguments,
        {.directory = path.parent_path().string(), .input = source, .with_errors = true});
    ASSERT_EQ(format.exit_code, 0) << "dictfmt (scripts/setup installs it): " << format.output;
    if (compress) {
        const support::ProcessResult zip =
            support::run_process("dictzip", {name + ".dict"}, {.with_errors = true});
        ASSERT_EQ(zip.exit_code, 0) << "dictzip (scripts/setup installs it): " << zip.output;
    }
}

} // namespace importer::test
