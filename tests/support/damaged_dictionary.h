// Dictionary files damaged in each way that every reader must report as a read error, made from
// the bytes of a sound one; and the header's fields written into raw bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace support {

struct DamagedDictionary {
    const char* what;
    std::string bytes;
    unsigned failing_record; // from 1: the first record that cannot be read
};

// Copies of `good` (a dictionary of exactly two records) damaged at its second record, or in its
// record count; where a copy grows, its recorded file size grows with it, so that it still
// passes the header check.
std::vector<DamagedDictionary> damaged_copies(const std::string& good);

// Little-endian fields at an offset of the raw bytes (the format's k...Offset constants).
void set_le16(std::string& bytes, size_t offset, uint16_t value);
void set_le32(std::string& bytes, size_t offset, uint32_t value);
// The recorded file size made the bytes' own length.
std::string with_file_size(std::string bytes);

} // namespace support
