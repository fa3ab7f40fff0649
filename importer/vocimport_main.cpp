// VocImport [--phonetic x-sampa] INPUT OUTPUT: a dictd or StarDict dictionary as a source text for
// VocMake, its transcriptions spelt for learners or, with the option, by X-SAMPA.
#include "dictionary/console.h"
#include "dictionary/tool_options.h"
#include "importer/console.h"
#include "importer/import_error.h"
#include "importer/import_run.h"
#include "importer/input_files.h"
#include "importer/messages.h"
#include "importer/source_text_writer.h"

#include <cstdio>
#include <filesystem>
#include <string_view>

namespace {

constexpr std::string_view kPhoneticOption = "--phonetic";
constexpr std::string_view kXSampa = "x-sampa";

// Writing the output over one of the input's files would destroy the dictionary being imported.
void refuse_output_among_input(const importer::InputFiles& files, const std::string& output) {
    for (const std::string& name : files.existing) {
        std::error_code error;
        if (std::filesystem::equivalent(name, output, error)) {
            throw importer::ImportError(importer::message::kOutputIsInput, output);
        }
    }
}

} // namespace

int main(int argc, char** argv) {
    const dictionary::ToolCommandLine line =
        dictionary::parse_tool_command_line(argc, argv, {kPhoneticOption});
    if (dictionary::answer_help_or_version(line, "VocImport", importer::message::kUsage,
                                           {importer::message::kHelpPhonetic})) {
        std::fflush(stdout);
        return 0;
    }
    importer::Console console(dictionary::console::shows_progress());
    if (!line.unknown.empty()) {
        return console.fatal(
            importer::ImportError(dictionary::message::kUnknownOption, line.unknown));
    }
    // The option's value, the table's name, is the first operand; X-SAMPA is the other table.
    const bool x_sampa = line.has(kPhoneticOption);
    const size_t first = x_sampa ? 1 : 0;
    if (line.operands.size() != first + 2 || (x_sampa && line.operands[0] != kXSampa))
        return console.fatal(importer::ImportError(importer::message::kUsage, ""));
    const importer::PhoneticTable phonetic =
        x_sampa ? importer::PhoneticTable::x_sampa : importer::PhoneticTable::learners;
    const std::string& input = line.operands[first];
    const std::string& output = line.operands[first + 1];
    try {
        const importer::InputFiles files = importer::locate_input(input);
        refuse_output_among_input(files, output);
        const importer::ImportResult result = importer::import_dictionary(
            files, [&](std::size_t read) { console.progress(read); }, phonetic);
        importer::write_source_text(result.entries, output);
        console.summary(result.counts);
    } catch (const importer::ImportError& error) {
        return console.fatal(error);
    }
    return 0;
}
