/*
 * Decompresses a buffer of one or more gzip members into one string. inflate_gzip loops over the
 * members while one Inflater reuses its zlib stream for them; each call appends to the same output
 * and tells how many input bytes to drop. A count of 0 can stand for failure because a complete
 * member takes up at least its header.
 */
#include "importer/gzip_inflate.h"

#include "importer/import_error.h"
#include "importer/messages.h"

#include <zlib.h>

namespace importer {

namespace {

constexpr int kGzipWindow = 16 + MAX_WBITS; // 16: expect the gzip wrapper, check its CRC and size
constexpr size_t kOutputBlock = 1 << 16;

class Inflater {
  public:
    Inflater() {
        stream_.zalloc = Z_NULL;
        stream_.zfree = Z_NULL;
        stream_.opaque = Z_NULL;
        ready_ = inflateInit2(&stream_, kGzipWindow) == Z_OK;
    }
    ~Inflater() {
        // inflateEnd may only follow a successful inflateInit2.
        if (ready_) inflateEnd(&stream_);
    }
    Inflater(const Inflater&) = delete;
    Inflater& operator=(const Inflater&) = delete;

    bool ready() const { return ready_; }

    // Inflates one gzip member from `input`; gives the bytes it used, or 0 on a broken stream.
    size_t member(std::string_view input, std::string& output) {
        // Clears what the previous member left in the stream, so that the next header is expected.
        inflateReset(&stream_);
        stream_.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(input.data()));
        stream_.avail_in = static_cast<uInt>(input.size());
        int status = Z_OK;
        while (status == Z_OK) {
            const size_t before = output.size();
            // Makes room for a full block, which is cut back after inflate to what was written:
            // with 1000 bytes still free, 64536 of the 65536 stay. The output pointer is set anew
            // each round because resizing can move the string.
            output.resize(before + kOutputBlock);
            stream_.next_out = reinterpret_cast<Bytef*>(output.data() + before);
            stream_.avail_out = static_cast<uInt>(kOutputBlock);
            status = inflate(&stream_, Z_NO_FLUSH);
            output.resize(before + kOutputBlock - stream_.avail_out);
            if (status == Z_BUF_ERROR && stream_.avail_in == 0) return 0; // input ended early
        }
        // What is left in avail_in belongs to the next member.
        return status == Z_STREAM_END ? input.size() - stream_.avail_in : 0;
    }

  private:
    z_stream stream_{};
    bool ready_ = false;
};

bool starts_gzip_member(std::string_view bytes) {
    return bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0x1F &&
           static_cast<unsigned char>(bytes[1]) == 0x8B;
}

} // namespace

std::string inflate_gzip(std::string_view compressed, const std::string& file_name) {
    Inflater inflater;
    // Empty input fails here; the loop below would accept it as an empty result.
    if (!inflater.ready() || !starts_gzip_member(compressed)) {
        throw ImportError(message::kBrokenStream, file_name);
    }
    std::string output;
    while (!compressed.empty()) {
        if (!starts_gzip_member(compressed)) throw ImportError(message::kBrokenStream, file_name);
        const size_t used = inflater.member(compressed, output);
        if (used == 0) throw ImportError(message::kBrokenStream, file_name);
        compressed.remove_prefix(used);
    }
    return output;
}

} // namespace importer
