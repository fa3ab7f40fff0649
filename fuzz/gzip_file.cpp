/*
 * Compresses bytes held in memory into a gzip stream in one call, for inputs that need gzip data.
 */
#include "fuzz/gzip_file.h"

#include <stdexcept>
#include <zlib.h>

namespace fuzz {

std::string gzip(std::string_view bytes) {
    constexpr int kGzipWindow = 15 + 16; // the largest window, with a gzip wrapper
    constexpr int kMemoryLevel = 8;
    z_stream stream{};
    if (deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, kGzipWindow, kMemoryLevel,
                     Z_DEFAULT_STRATEGY) != Z_OK)
        throw std::runtime_error("deflateInit2");
    // Sized by deflateBound, so that the single deflate call with Z_FINISH has room to reach the
    // end of the stream.
    std::string out(deflateBound(&stream, uLong(bytes.size())) + 32, '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    stream.avail_in = uInt(bytes.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = uInt(out.size());
    const int result = deflate(&stream, Z_FINISH);
    out.resize(stream.total_out);
    // Released before the result is tested, so the throw below leaks no zlib memory.
    deflateEnd(&stream);
    if (result != Z_STREAM_END) throw std::runtime_error("deflate");
    return out;
}

} // namespace fuzz
