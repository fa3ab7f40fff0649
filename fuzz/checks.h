// What a fuzz target asserts about the tools' results. A broken promise is a Violation: the
// fuzzer turns it into a crash report, the regression test into a test failure.
#pragma once

#include "dictionary/cp866.h"
#include "dictionary/format.h"

#include <stdexcept>
#include <string>
#include <vector>

namespace fuzz {

class Violation : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

inline void check(bool promise_kept, const std::string& promise) {
    if (!promise_kept) throw Violation(promise);
}

// One record with its text plain, CP866.
struct PlainRecord {
    std::string word;
    std::string translation;
    bool operator==(const PlainRecord&) const = default;
};

// The file passes the check that every reader makes (signature and recorded length).
bool passes_header_check(const std::string& path);

struct CompleteDictionary {
    dictionary::DictionaryHeader header;
    std::vector<PlainRecord> records;
};

// Reads a dictionary that a writer of this system has finished, checking what the writers
// promise: it passes the header check, holds record_count readable records and nothing after
// them, its index_step suits the count, and every used index entry points at the first record of
// its block with that record's key.
CompleteDictionary read_complete_dictionary(const std::string& path);

// The records stand in ascending order of sort key.
void check_sort_order(const std::vector<PlainRecord>& records);

dictionary::SortKey sort_key_of(const std::string& word);

// The reference that ZANT's search is checked against, by a plain scan: whether the word begins
// with the key, letters folded as the search folds them and the word padded with spaces; and the
// first record (from 1) that begins with it, 0 for none.
bool begins_with(const std::string& word, const std::string& key);
uint16_t first_beginning_with(const std::vector<PlainRecord>& records, const std::string& key);

// A CP866 text constant as bytes, to compare with a tool's message.
template <size_t N> std::string bytes_of(const dictionary::cp866::Text<N>& constant) {
    return std::string(reinterpret_cast<const char*>(constant.data()), constant.size());
}

} // namespace fuzz
