// The one dictionary ZANT has open: its header with the index held as read, the file, the one
// record in memory with its two display lines, and the cache that makes consecutive fetches
// cost one record each.
#pragma once

#include "dictionary/dictionary_file.h"
#include "dictionary/format.h"
#include "resident/dos_file.h"
#include "resident/window_codes.h"

#include <stdint.h>

namespace resident {

using DictionaryName = dictionary::LengthString<67>;
using HeadwordLine = dictionary::LengthString<20>;

// The headword panel's width: what the header says, kept within what the display line holds.
constexpr uint16_t kDefaultColumnWidth = 20;
constexpr uint16_t kMinColumnWidth = 2;

// A dictionary's header as ZANT holds it: the fields before the index as they lie in the file,
// and of the index only the keys, plain. The blocks' offsets stay in the file and are read when a
// search or a fetch enters a block: holding them would cost 2000 bytes of ZANT's memory.
struct HeldHeader {
    uint8_t eof_mark;
    uint8_t signature[dictionary::kSignatureSize];
    dictionary::Le16 column_width;
    dictionary::Le16 record_count;
    dictionary::Le16 index_step;
    dictionary::Title1 title1;
    dictionary::Le32 file_size;
    dictionary::Title2 title2;
    uint8_t keys[dictionary::kIndexEntries][dictionary::kIndexKeySize];
};
static_assert(offsetof(HeldHeader, keys) == dictionary::kIndexOffset);

struct KnownRecord {
    uint16_t number = 0; // 0 = none
    uint32_t offset = 0; // where the record begins in the file
};

// Where the records around the last one fetched begin: the record after it (so that fetching
// records one after another reads each once), the last one itself and the one before it (so that
// a page drawn from one record above a search's hit, or a search starting again at the hit,
// reads one record instead of a block). Emptied whenever a dictionary is loaded.
struct RecordCache {
    KnownRecord previous;
    KnownRecord last;
    KnownRecord next;

    // The known record nearest below or at n, from `first` on; none when there is none.
    KnownRecord best_start(uint32_t first, uint16_t n) const;
    KnownRecord find(uint16_t n) const;
};

class LoadedDictionary {
  public:
    explicit LoadedDictionary(DosFile& file) : file_(file) {}

    // Gives up the open dictionary and opens `name()`; on failure the panel titles are empty.
    dictionary::OpenResult open_dictionary_file();
    // Makes record n (1 to record_count) current with both display lines built from its start,
    // the translation's into `translation_line`; false on an input error, with the headword line
    // built from what was read.
    bool fetch_record(uint16_t n, LineBuffer& translation_line);
    // As fetch_record, but only as far as record n's headword: a search compares headwords and
    // drops most of the records it reads. Its translation is read by fetch_record(n) next, which
    // reads no record again.
    bool fetch_headword(uint16_t n);
    void build_headword_line(uint16_t p);
    void build_translation_line(uint16_t p, LineBuffer& line);

    // The name completed by the program directory and ".DIC", NUL-ended, in the text buffer.
    const char* compose_path();
    // The directory part of the program's own path (up to the last "\" or ":").
    void set_program_directory(const uint8_t* path, uint8_t length);
    void empty_titles();

    bool loaded() const { return loaded_; }
    DictionaryName& name() { return name_; }
    const DictionaryName& program_directory() const { return program_directory_; }
    HeldHeader& header() { return header_; }
    const HeldHeader& header() const { return header_; }
    uint16_t record_count() const { return loaded_ ? header_.record_count.get() : 0; }
    uint8_t column_width() const { return uint8_t(column_width_); }
    const dictionary::Headword& headword() const { return record_.word; }
    uint16_t translation_length() const { return record_.translation_length; }
    uint8_t* text_buffer() { return record_.translation; }
    const HeadwordLine& headword_line() const { return headword_line_; }
    // Records read from the file since loading, for measuring the search.
    uint32_t records_read() const { return records_read_; }

  private:
    // Reads the headwords of the records from `start` to n, passing over their translations;
    // `run` gets the starts of n - 1 and n and the end of n.
    bool read_records(KnownRecord start, uint16_t n, RecordCache& run);
    // The record at `offset` as far as its translation length; the file then stands at its
    // translation.
    bool read_head(uint32_t offset);
    bool read_translation();
    // Record n's headword in memory, from the start of its block or a record the cache knows.
    bool read_headword_of(uint16_t n);
    bool read_failed();
    // Reads the header's fields and the index keys of the open file and checks them.
    bool read_header();
    // The file offset of block b's first record, from the index in the file.
    bool read_block_offset(uint16_t b, uint32_t& offset);

    DosFile& file_;
    bool loaded_ = false;
    // The current record (the cache's last) has its headword in memory but not its translation.
    bool translation_pending_ = false;
    DictionaryName name_;
    DictionaryName program_directory_;
    HeldHeader header_{};
    uint16_t column_width_ = kDefaultColumnWidth;
    dictionary::DictionaryRecord record_{}; // its translation is the text buffer
    HeadwordLine headword_line_;
    RecordCache cache_;
    uint32_t records_read_ = 0;
};

} // namespace resident
