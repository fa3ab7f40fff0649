// VocImport [--phonetic x-sampa] INPUT OUTPUT: a dictd or StarDict dictionary as a source text for
// VocMake, its transcriptions spelt for learners or, with the option, by X-SAMPA.
#include "importer/console.h"
#include "importer/import_error.h"
#include "importer/import_run.h"
#include "importer/input_files.h"
#include "importer/messages.h"
#include "importer/source_text_writer.h"

#include <filesystem>
#include <string_view>
#include <unistd.h>

namespace {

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
    importer::Console console(isatty(STDOUT_FILENO) == 1);
    importer::PhoneticTable phonetic = importer::PhoneticTable::learners;
    int first = 1;
    if (argc == 5 && std::string_view(argv[1]) == "--phonetic" &&
        std::string_view(argv[2]) == "x-sampa") {
        phonetic = importer::PhoneticTable::x_sampa;
        first = 3;
    }
    if (argc != first + 2)
        return console.fatal(importer::ImportError(importer::message::kUsage, ""));
    const std::string input = argv[first];
    const std::string output = argv[first + 1];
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
