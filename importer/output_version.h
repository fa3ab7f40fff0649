// The version of the source texts that VocImport writes. Raise it whenever VocImport's output for
// the same input changes (what it keeps, splits, spells or drops): zant's first-run set-up stamps
// the dictionary it makes with this number and makes the dictionary again when the stamp is older.
#pragma once

namespace importer {

inline constexpr int kOutputVersion = 3;

} // namespace importer
