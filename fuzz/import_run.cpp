/*
 * Runs one import with a callback that ignores its number; exceptions other than ImportError pass
 * through to the caller.
 */
#include "fuzz/import_run.h"

#include "fuzz/import_checks.h"
#include "importer/import_error.h"
#include "importer/input_files.h"

namespace fuzz {

void import_and_check(const std::string& input) {
    importer::ImportResult result;
    try {
        result = importer::import_dictionary(importer::locate_input(input), [](size_t) {});
    } catch (const importer::ImportError&) {
        return;
    }
    check_import(result);
}

} // namespace fuzz
