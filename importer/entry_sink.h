// Where a dictionary reader hands its entries, one at a time, in the dictionary's order.
#pragma once

#include "importer/raw_entry.h"

#include <functional>

namespace importer {

using EntrySink = std::function<void(const RawEntry&)>;

} // namespace importer
