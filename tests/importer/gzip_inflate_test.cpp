/*
 * Compresses test data in memory with zlib and checks that inflate_gzip restores it. Intact input
 * covers an empty member, large ones and two joined together. Broken input, from an empty string
 * to a wrong checksum, must always end in the same ImportError naming the file passed in.
 */
#include "importer/gzip_inflate.h"

#include "importer/import_error.h"

#include <gtest/gtest.h>

#include <zlib.h>

namespace importer {
namespace {

// A gzip member made by zlib.
std::string gzip(const std::string& data) {
    // Zeroed fields make zlib use its own allocation functions.
    z_stream stream{};
    // Adding 16 to the window bits asks zlib for a gzip header and trailer in place of its own
    // wrapper.
    EXPECT_EQ(deflateInit2(&stream, 9, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY), Z_OK);
    // deflateBound gives the largest size the output can reach, so a single deflate call with
    // Z_FINISH is enough. It needs the initialised stream, and the string is shortened afterwards
    // to what was written.
    std::string out(deflateBound(&stream, uLong(data.size())), '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    stream.avail_in = uInt(data.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = uInt(out.size());
    EXPECT_EQ(deflate(&stream, Z_FINISH), Z_STREAM_END);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}

// The same size gives the same bytes, so a test can call it again for the expected value. The i /
// 13 term shifts the pattern, which would otherwise repeat every 26 letters.
std::string sample(size_t size) {
    std::string data;
    for (size_t i = 0; i < size; ++i)
        data.push_back(char('a' + (i * 7 + i / 13) % 26));
    return data;
}

TEST(GzipInflate, DecompressesMembersOfAnySize) {
    for (const size_t size : {size_t(0), size_t(1), size_t(65536), size_t(300000)}) {
        EXPECT_EQ(inflate_gzip(gzip(sample(size)), "f.gz"), sample(size)) << size;
    }
    EXPECT_EQ(inflate_gzip(gzip("one ") + gzip("two"), "f.gz"), "one two")
        << "concatenated members, as gzip writes them";
}

TEST(GzipInflate, ABrokenStreamIsAnErrorNamingTheFile) {
    const std::string good = gzip(sample(5000));
    std::string flipped = good;
    flipped[good.size() / 2] = char(flipped[good.size() / 2] ^ 0x55);
    std::string bad_crc = good;
    // The trailer is four bytes of CRC followed by four of length, so the sixth byte from the end
    // belongs to the CRC. The compressed data stays intact.
    bad_crc[good.size() - 6] = char(bad_crc[good.size() - 6] ^ 1);
    const std::pair<std::string, const char*> cases[] = {
        {"", "empty"},
        {"plain text", "no gzip header"},
        {good.substr(0, good.size() / 2), "cut in the middle"},
        {good.substr(0, good.size() - 4), "trailer cut off"},
        {flipped, "damaged data"},
        {bad_crc, "wrong CRC"},
        {good + "junk", "bytes after the stream that are no member"},
    };
    for (const auto& [bytes, what] : cases) {
        try {
            inflate_gzip(bytes, "words.dict.dz");
            // Reached when nothing was thrown. The failure is not fatal, so the remaining cases
            // still run.
            ADD_FAILURE() << what << ": no error";
        } catch (const ImportError& error) {
            EXPECT_STREQ(error.what(), "Испорченный сжатый поток : words.dict.dz") << what;
        }
    }
}

} // namespace
} // namespace importer
