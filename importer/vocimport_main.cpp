// VocImport INPUT OUTPUT: a dictd or StarDict dictionary as a source text for VocMake.
#include "importer/console.h"
#include "importer/import_error.h"
#include "importer/import_run.h"
#include "importer/input_files.h"
#include "importer/messages.h"
#include "importer/source_text_writer.h"

#include <filesystem>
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
    if (argc != 3) return console.fatal(importer::ImportError(importer::message::kUsage, ""));
    const std::string input = argv[1];
    const std::string output = argv[2];
    try {
        const importer::InputFiles files = importer::locate_input(input);
        refuse_output_among_input(files, output);
        const importer::ImportResult result =
            importer::import_dictionary(files, [&](std::size_t read) { console.progress(read); });
        importer::write_source_text(result.entries, output);
        console.summary(result.counts);
    } catch (const importer::ImportError& error) {
        return console.fatal(error);
    }
    return 0;
}
