/*
 * Drives HostFile against real files in a temporary folder and compares the outcome with bytes
 * worked out in the test. Writes may wait in a buffer, so the tests look at the data from two
 * sides: through the open file, where buffered bytes must already be visible, and through
 * contents() after close(), when they must have reached the disk. The current position is shared
 * by seek, read and write, while read_at and write_at take an offset of their own and leave it
 * alone.
 */
#include "dictionary/host_file.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace dictionary {
namespace {

class HostFileTest : public ::testing::Test {
  protected:
    std::string contents() { return folder_.read("f.bin"); }
    support::TempFolder folder_;
    // Members are initialised in the order they are declared, so folder_ has to stay above these
    // two, which are computed from it.
    std::string dir_ = folder_.path(), name_ = folder_.file("f.bin");
};

TEST_F(HostFileTest, CreateWriteSeekBackAndOverwrite) {
    HostFile file;
    ASSERT_TRUE(file.open(name_.c_str(), OpenMode::create));
    // Seeks past the end of a still empty file, so the first write lands at bytes 4 to 7 and
    // leaves a gap that "head" fills afterwards.
    ASSERT_TRUE(file.seek(4));
    ASSERT_TRUE(file.write("tail", 4));
    ASSERT_TRUE(file.seek(0));
    ASSERT_TRUE(file.write("head", 4));
    uint32_t length = 0;
    ASSERT_TRUE(file.length(length));
    // The position is 4 here, after "head", but the length must be that of the whole file, counted
    // before close().
    EXPECT_EQ(length, 8u);
    ASSERT_TRUE(file.close());
    EXPECT_EQ(contents(), "headtail");
}

TEST_F(HostFileTest, ReadsAcrossBufferBoundariesAndAfterWrites) {
    std::vector<uint8_t> data(200000);
    // The i / 251 term makes the blocks differ. With i * 7 alone the pattern repeats every 256
    // bytes, so bytes 0 and 65536 would both be 0 and a read from the wrong block would pass; with
    // it, byte 65536 is 261 mod 256 = 5.
    for (size_t i = 0; i < data.size(); ++i)
        data[i] = uint8_t(i * 7 + i / 251);
    {
        HostFile file;
        ASSERT_TRUE(file.open(name_.c_str(), OpenMode::create));
        for (size_t at = 0; at < data.size(); at += 50000)
            ASSERT_TRUE(file.write(&data[at], 50000));
        ASSERT_TRUE(file.close());
    }
    // A second object starts with nothing buffered, so the reads below depend on what the first
    // one left on the disk.
    HostFile file;
    ASSERT_TRUE(file.open(name_.c_str(), OpenMode::read_write));
    // 65530 reads up to 65549 and so crosses 65536; 199990 has only 10 of its 20 bytes left before
    // the end; 3 then goes back to the start.
    for (uint32_t at : {0u, 65530u, 65536u, 131000u, 199990u, 3u}) {
        ASSERT_TRUE(file.seek(at));
        uint8_t got[20];
        uint16_t count = 0;
        ASSERT_TRUE(file.read(got, 20, count));
        uint16_t expected = uint16_t(std::min<size_t>(20, data.size() - at));
        ASSERT_EQ(count, expected) << at;
        for (uint16_t k = 0; k < count; ++k)
            ASSERT_EQ(got[k], data[at + k]) << at + k;
    }
    // A write in the middle is seen by the next read.
    ASSERT_TRUE(file.seek(100));
    ASSERT_TRUE(file.write("XY", 2));
    ASSERT_TRUE(file.seek(99));
    uint8_t got[4];
    uint16_t count = 0;
    ASSERT_TRUE(file.read(got, 4, count));
    EXPECT_EQ(got[0], data[99]);
    EXPECT_EQ(got[1], 'X');
    EXPECT_EQ(got[2], 'Y');
    EXPECT_EQ(got[3], data[102]);
}

// Reads and writes of every size, through the buffer and past it (read_at, write_at), forwards,
// backwards and scattered, across the buffer's block boundaries and the end of the file, checked
// against the same operations on an array.
TEST_F(HostFileTest, MixedReadsAndWritesMatchAPlainArray) {
    // Holds what the file should contain, while position below mirrors the file's own position.
    // Both must be updated in step with each call, or all later comparisons go wrong.
    std::vector<uint8_t> model;
    HostFile file;
    ASSERT_TRUE(file.open(name_.c_str(), OpenMode::create));
    // A fixed seed gives the same numbers on each run, so a step number in a failure message can
    // be reproduced.
    uint32_t random = 12345;
    // Returns a number from 0 to below - 1, so below must not be 0. The product wraps at 32 bits,
    // and the shift drops the low bits, which repeat quickly in this kind of generator. The state
    // is captured by reference so that each call moves it on.
    auto next = [&random](uint32_t below) {
        random = random * 1103515245u + 12345u;
        return (random >> 8) % below;
    };
    std::vector<uint8_t> bytes(65535);
    uint32_t position = 0;
    const uint16_t sizes[] = {1, 40, 552, 1023, 1025, 4096, 32767, 32768, 40000, 65535};
    for (int step = 0; step < 3000; ++step) {
        // Of the ten values, 0 to 2 seek, 3 to 5 write, 6 and 7 read, 8 calls write_at and 9 calls
        // read_at.
        uint32_t action = next(10);
        uint16_t count = sizes[next(std::size(sizes))];
        if (action < 3) {
            // Somewhere in the file or a little past its end; often right at a block boundary.
            position =
                next(4) == 0 ? 65536 * (1 + next(5)) - next(3) : next(uint32_t(model.size()) + 100);
            // Seeking past the end must not lengthen the file, so the model keeps its size here.
            ASSERT_TRUE(file.seek(position));
        } else if (action == 8) {
            // A block past the buffer, at the position, which it leaves where it was.
            for (uint16_t i = 0; i < count; ++i)
                bytes[i] = uint8_t(next(256));
            ASSERT_TRUE(file.write_at(position, bytes.data(), count)) << "step " << step;
            if (model.size() < position + count) model.resize(position + count);
            std::copy(bytes.begin(), bytes.begin() + count, model.begin() + position);
        } else if (action < 6) {
            for (uint16_t i = 0; i < count; ++i)
                bytes[i] = uint8_t(next(256));
            ASSERT_TRUE(file.write(bytes.data(), count)) << "step " << step;
            // When the position lies past the end, resize fills the gap with zeros, and the file
            // must read back the same way. A write inside the file leaves the size alone.
            if (model.size() < position + count) model.resize(position + count);
            std::copy(bytes.begin(), bytes.begin() + count, model.begin() + position);
            position += count;
        } else if (action == 9) {
            std::vector<uint8_t> block(count);
            // read_at gives the whole block or fails, so the expected result is true only if the
            // last byte lies within the file.
            bool whole = position + count <= model.size();
            ASSERT_EQ(file.read_at(position, block.data(), count), whole)
                << "step " << step << " at " << position;
            if (!whole) continue;
            ASSERT_TRUE(std::equal(block.begin(), block.end(), model.begin() + position))
                << "step " << step << " at " << position;
        } else {
            uint16_t got = 0;
            ASSERT_TRUE(file.read(bytes.data(), count, got)) << "step " << step;
            // The test on position comes first because the unsigned subtraction would wrap to a
            // huge number past the end. There the read must succeed with 0 bytes.
            size_t expected =
                position < model.size() ? std::min<size_t>(count, model.size() - position) : 0;
            ASSERT_EQ(got, expected) << "step " << step << " at " << position;
            ASSERT_TRUE(std::equal(bytes.begin(), bytes.begin() + got, model.begin() + position))
                << "step " << step << " at " << position;
            // A short read moves the position by the bytes it got, not by the count asked for.
            position += got;
        }
    }
    ASSERT_TRUE(file.close());
    std::string written = contents();
    ASSERT_EQ(written.size(), model.size());
    // char may be signed, so a byte such as 0x80 would compare as -128 against 128 without the
    // cast.
    EXPECT_TRUE(std::equal(model.begin(), model.end(), written.begin(),
                           [](uint8_t a, char b) { return a == uint8_t(b); }));
}

TEST_F(HostFileTest, BlocksPastTheBufferLeaveThePositionAndReadOnlyWhole) {
    HostFile file;
    uint8_t block[10] = {};
    EXPECT_FALSE(file.read_at(0, block, 1)) << "not open";
    EXPECT_FALSE(file.write_at(0, block, 1)) << "not open";
    ASSERT_TRUE(file.open(name_.c_str(), OpenMode::create));
    ASSERT_TRUE(file.write("abc", 3)); // still in the buffer
    ASSERT_TRUE(file.write_at(70000, reinterpret_cast<const uint8_t*>("tail"), 4));
    // The position is still 3 after write_at, so these bytes go to 3 to 5, right behind "abc".
    ASSERT_TRUE(file.write("def", 3)); // where the position stood
    uint32_t length = 0;
    ASSERT_TRUE(file.length(length));
    EXPECT_EQ(length, 70004u);
    // These six bytes came through buffered writes, and read_at has to return them although the
    // file has not been closed.
    ASSERT_TRUE(file.read_at(0, block, 6));
    EXPECT_EQ(std::string(reinterpret_cast<char*>(block), 6), "abcdef");
    ASSERT_TRUE(file.read_at(70000, block, 4));
    EXPECT_EQ(std::string(reinterpret_cast<char*>(block), 4), "tail");
    EXPECT_FALSE(file.read_at(70001, block, 4)) << "one byte short";
    EXPECT_FALSE(file.read_at(80000, block, 1)) << "past the end";
    ASSERT_TRUE(file.close());
    EXPECT_EQ(contents().substr(0, 6), "abcdef");
}

TEST_F(HostFileTest, ReservedSpaceLeavesTheLengthAsWritten) {
    HostFile file;
    file.reserve(1 << 20); // not open: nothing happens
    ASSERT_TRUE(file.open(name_.c_str(), OpenMode::create));
    file.reserve(1 << 20);
    // Starts at 1 so that the 0 expected below can only come from the call.
    uint32_t length = 1;
    ASSERT_TRUE(file.length(length));
    EXPECT_EQ(length, 0u);
    ASSERT_TRUE(file.write("abc", 3));
    ASSERT_TRUE(file.close());
    EXPECT_EQ(contents(), "abc");
}

TEST_F(HostFileTest, ReadAtEndGivesShortCount) {
    // The temporary stream is destroyed at the end of the statement, which flushes and closes it
    // before HostFile opens the file.
    std::ofstream(name_) << "abc";
    HostFile file;
    ASSERT_TRUE(file.open(name_.c_str(), OpenMode::read_only));
    uint8_t got[10];
    uint16_t count = 0;
    ASSERT_TRUE(file.read(got, 10, count));
    EXPECT_EQ(count, 3);
    // Reaching the end is no error for read: it returns true with a count of 0. read_exact, below,
    // turns the same shortage into a failure.
    ASSERT_TRUE(file.read(got, 10, count));
    EXPECT_EQ(count, 0);
    EXPECT_FALSE(read_exact(file, got, 1));
}

TEST_F(HostFileTest, OpenFailures) {
    HostFile file;
    EXPECT_FALSE(file.open((dir_ + "/missing").c_str(), OpenMode::read_only));
    EXPECT_FALSE(file.open(dir_.c_str(), OpenMode::read_only)) << "a directory is no file";
    std::ofstream(name_) << "abc";
    chmod(name_.c_str(), 0444);
    // Root may write to a file whatever its permission bits say, so the refusal can only be
    // expected for other users.
    if (geteuid() != 0) {
        EXPECT_FALSE(file.open(name_.c_str(), OpenMode::read_write));
    }
    EXPECT_TRUE(file.open(name_.c_str(), OpenMode::read_only));
    uint8_t byte = 0;
    // A buffered write may be accepted at first and fail only when close() flushes it, so a
    // failure of either one passes.
    EXPECT_FALSE(file.write(&byte, 1) && file.close()) << "a read-only file takes no writes";
}

// Nothing is written between open and close, so the old bytes must go through opening in create
// mode alone.
TEST_F(HostFileTest, CreateEmptiesAnExistingFile) {
    std::ofstream(name_) << "old contents";
    HostFile file;
    ASSERT_TRUE(file.open(name_.c_str(), OpenMode::create));
    ASSERT_TRUE(file.close());
    EXPECT_EQ(contents(), "");
}

// On Linux, /dev/full opens normally but refuses written data with a "no space left" error.
TEST_F(HostFileTest, FullDiskIsReportedByTheWriteOrTheClose) {
    HostFile file;
    if (!file.open("/dev/full", OpenMode::read_write)) GTEST_SKIP() << "no /dev/full here";
    std::vector<uint8_t> block(40000, 'x');
    bool all_written = file.write(block.data(), 40000) && file.write(block.data(), 40000);
    // Kept out of the condition above so that the file is closed even when a write has already
    // failed.
    bool closed = file.close();
    EXPECT_FALSE(all_written && closed);
}

} // namespace
} // namespace dictionary
