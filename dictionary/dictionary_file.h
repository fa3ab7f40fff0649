// Reading, checking and writing dictionary files over any File.
#pragma once

#include "dictionary/file.h"
#include "dictionary/format.h"

#include <stdint.h>

namespace dictionary {

enum class OpenResult : uint8_t { opened, cannot_open, bad_structure };

// Opens the file (ZANT for reading and writing, so that a file it may not write is refused; the
// tools only read), reads the header and checks the signature and the recorded length. On success
// the file stands at the first record and the header's byte 0 holds kCheckedEofMark. A file that
// fails the check is closed again.
OpenResult open_dictionary(File& file, const char* name, DictionaryHeader& header,
                           OpenMode mode = OpenMode::read_write);

// The checks of open_dictionary, for a reader that holds the header its own way: the signature is
// ZANT's and the recorded length is the open file's.
bool header_matches(File& file, const uint8_t* signature, Le32 file_size);

// Reads the record at the current position with its text as stored (inverted). A failed or short
// read, a headword length of 0 or above 40 or a translation length above 512 is a read error:
// nothing is read past the record's buffers.
bool read_stored_record(File& file, DictionaryRecord& record);

// As read_stored_record, with headword and translation inverted back to plain text.
bool read_record(File& file, DictionaryRecord& record);

// Writes one record at the current position: the headword inverted, the translation as given.
// Gives the record's size (3 + both lengths), or 0 when the write failed.
uint16_t write_stored_record(File& file, const Headword& word, const uint8_t* translation,
                             uint16_t translation_length);

// Writes one record of plain text, inverting headword and translation.
uint16_t write_record(File& file, const Headword& word, const uint8_t* translation,
                      uint16_t translation_length);

// The headword folded and padded with spaces to 40 bytes.
SortKey make_sort_key(const Headword& word);

// Negative, zero or positive as a sorts before, with or after b (unsigned bytes).
int compare_sort_keys(const SortKey& a, const SortKey& b);

// Records per index entry: record_count / 500 rounded up, 0 for no records.
uint16_t index_step_for(uint32_t record_count);

// The index entry (from 1) of record n (from 1); 0 when index_step is 0.
uint16_t block_of(uint16_t n, uint16_t index_step);

// The first record (from 1) of block b (from 1).
uint32_t first_record_of_block(uint16_t b, uint16_t index_step);

// Every index entry gets four spaces as key (not yet inverted) and offset 0.
void clear_index(DictionaryHeader& header);

// Fills the index while the records of a new file are written in order, from offset 4046.
class IndexBuilder {
  public:
    explicit IndexBuilder(DictionaryHeader& header) : header_(header) {}

    // Before a record is written: when it begins a block, its key's first bytes and the
    // position become the next index entry (the key still plain).
    void before_record(const SortKey& key);
    // True when the next record begins a block: only then does before_record use its key.
    bool takes_key() const;
    void after_record(uint16_t record_size);
    uint32_t position() const { return position_; }

  private:
    DictionaryHeader& header_;
    uint32_t position_ = kHeaderSize;
    uint16_t records_ = 0;
    uint16_t next_entry_ = 1;
};

// Completes a written file: inverts the keys of all 500 entries, sets file_size to `length`,
// writes the header at offset 0 and closes the file; a file whose header could not be written
// is left open.
bool finish_dictionary(File& file, DictionaryHeader& header, uint32_t length);

} // namespace dictionary
