// gzip streams (and dictzip files, which are gzip streams with an extra header field) decompressed
// whole by zlib.
#pragma once

#include <string>
#include <string_view>

namespace importer {

// The decompressed bytes of all gzip members in `compressed`; a corrupt or incomplete stream, or
// bytes after it that are no gzip member, throw ImportError naming `file_name`.
std::string inflate_gzip(std::string_view compressed, const std::string& file_name);

} // namespace importer
