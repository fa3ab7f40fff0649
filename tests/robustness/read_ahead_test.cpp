// ZANT's read-ahead on a damaged index, the fault that fuzzing found in ZANT: record 1's block
// starts at offset 0 (the header, read as a record of length 0, fails) and record 2's at FFFFFFFFh.
// The in-buffer test used to wrap and copy from 4 GiB past the buffer; both fetches must fail.
#include "dictionary/format.h"
#include "fuzz/fuzz_input.h"
#include "fuzz/targets.h"
#include "tests/dictionary/tool_files.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>

namespace {

// Entry `entry` (from 1) of the index.
void set_entry_offset(std::vector<uint8_t>& file, int entry, uint32_t offset) {
    namespace df = dictionary;
    const size_t at = df::kIndexOffset + sizeof(df::IndexEntry) * size_t(entry - 1) +
                      offsetof(df::IndexEntry, offset);
    std::memcpy(&file[at], &offset, 4); // little-endian, as the host
}

TEST(ReadAhead, PositionNearFourGigabytesIsAnInputError) {
    dictionary::testing::ToolDirectory folder;
    dictionary::testing::write_dictionary_file(folder.file("D.DIC"),
                                               {.entries = {{"a", "1"}, {"b", "2"}, {"c", "3"}}});
    std::vector<uint8_t> file = folder.read_bytes("D.DIC");
    file[0] = 0;
    set_entry_offset(file, 1, 0);
    set_entry_offset(file, 2, 0xFFFFFFFF);
    const std::string input =
        fuzz::join_input(0, {std::string(file.begin(), file.end()), "\x01\x00\x02\x00", ""});
    // The target fetches records 1, 2 and 3 and checks each against the file's bytes.
    EXPECT_NO_THROW(
        fuzz::zant_dictionary(reinterpret_cast<const uint8_t*>(input.data()), input.size()));
}

} // namespace
