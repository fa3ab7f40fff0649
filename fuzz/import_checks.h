// What VocImport promises of every import that succeeds, whatever the input held.
#pragma once

#include "importer/import_run.h"

namespace fuzz {

// Each entry is one that VocMake keeps as it stands (its source text reads back to exactly these
// entries), the counts add up, and no more than 65535 entries are written.
void check_import(const importer::ImportResult& result);

} // namespace fuzz
