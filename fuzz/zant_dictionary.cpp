// One dictionary file of arbitrary bytes in ZANT's hands on the simulated PC: opened and checked
// by open_dictionary_file, records fetched through the index and the record cache by the browser,
// prefixes searched by find_word. Worked out here apart from ZANT's code: where the index agrees
// with the records a fetch gives that record or, past a record that does not read, fails; anywhere
// the error line shows exactly when a fetch fails; a search that succeeds names a record that
// begins with the key, and in a sound dictionary in order it names the first such record.
#include "apps/load_zant.h"
#include "dictionary/dictionary_file.h"
#include "dictionary/text.h"
#include "fuzz/dictionary_fixups.h"
#include "fuzz/fuzz_input.h"
#include "fuzz/scratch.h"
#include "fuzz/targets.h"
#include "platform/scan_codes.h"
#include "platform/sim/machine.h"
#include "resident/browser.h"
#include "resident/dos_file.h"
#include "resident/loaded_dictionary.h"
#include "resident/screen.h"

#include <algorithm>
#include <functional>
#include <optional>

namespace fuzz {

namespace {

using platform::sim::Machine;

constexpr size_t kMostFetches = 48;
constexpr size_t kMostSearchedWords = 8;
constexpr size_t kLongestSearch = 8;

uint16_t le16(const std::string& bytes, size_t at) {
    return uint16_t(uint8_t(bytes[at]) | uint8_t(bytes[at + 1]) << 8);
}

uint32_t le32(const std::string& bytes, size_t at) {
    return uint32_t(le16(bytes, at)) | uint32_t(le16(bytes, at + 2)) << 16;
}

std::string inverted(std::string text) {
    for (char& c : text)
        c = char(~c);
    return text;
}

// What the file's bytes say, read apart from ZANT's code: the records as they follow one another
// from offset 4046, as far as they read, and how far the index agrees with them.
class Layout {
  public:
    explicit Layout(const std::string& file) : file_(file) {
        count_ = le16(file, 11);
        step_ = le16(file, 13);
        uint32_t at = dictionary::kHeaderSize;
        while (records_.size() < count_) {
            offsets_.push_back(at);
            std::optional<PlainRecord> record = read_at(at);
            if (!record) break;
            records_.push_back(*record);
        }
        if (records_.size() == count_) offsets_.push_back(at);
        while (consistent_blocks_ < used_blocks() && agrees(uint16_t(consistent_blocks_ + 1)))
            ++consistent_blocks_;
    }

    uint16_t count() const { return count_; }
    const std::vector<PlainRecord>& records() const { return records_; }
    // Every record reads and every index entry in use points at its block's first record.
    bool sound() const {
        return records_.size() == count_ && step_ != 0 && consistent_blocks_ == used_blocks();
    }
    // ... and the index keys are those records' keys, and the records stand in sort-key order.
    bool searchable() const { return sound() && keys_agree() && sorted(); }

    // What fetching record n must give: nothing for a fetch that must fail; for a record in a
    // block behind the first one that the index and the records disagree on, no promise (`free`).
    std::optional<PlainRecord> expected_fetch(uint16_t n, bool& free) const {
        free = false;
        if (step_ == 0) return std::nullopt; // the index names no block
        const uint32_t block = (uint32_t(n) + step_ - 1) / step_;
        if (block > dictionary::kIndexEntries) return std::nullopt;
        if (block > consistent_blocks_) {
            free = true;
            return std::nullopt;
        }
        if (n > records_.size()) return std::nullopt;
        return records_[n - 1];
    }

  private:
    uint32_t used_blocks() const {
        if (step_ == 0) return 0;
        return std::min<uint32_t>((uint32_t(count_) + step_ - 1) / step_,
                                  dictionary::kIndexEntries);
    }
    bool agrees(uint16_t block) const {
        const uint32_t first = (uint32_t(block) - 1) * step_; // from 0
        return first < offsets_.size() && offsets_[first] == le32(file_, 38 + 8 * block + 4);
    }
    bool keys_agree() const {
        for (uint32_t b = 1; b <= used_blocks(); ++b) {
            const dictionary::SortKey key = sort_key_of(records_[(b - 1) * step_].word);
            for (size_t i = 0; i < dictionary::kIndexKeySize; ++i)
                if (uint8_t(~file_[38 + 8 * b + i]) != key.bytes[i]) return false;
        }
        return true;
    }
    bool sorted() const {
        for (size_t i = 1; i < records_.size(); ++i)
            if (dictionary::compare_sort_keys(sort_key_of(records_[i - 1].word),
                                              sort_key_of(records_[i].word)) > 0)
                return false;
        return true;
    }
    std::optional<PlainRecord> read_at(uint32_t& at) const {
        const size_t size = file_.size();
        if (size_t(at) + 1 > size) return std::nullopt;
        const size_t word_length = uint8_t(file_[at]);
        if (word_length == 0 || word_length > dictionary::kWordCapacity ||
            size_t(at) + 3 + word_length > size)
            return std::nullopt;
        const size_t translation_length = le16(file_, at + 1 + word_length);
        if (translation_length > dictionary::kTranslationCapacity ||
            size_t(at) + 3 + word_length + translation_length > size)
            return std::nullopt;
        PlainRecord record{inverted(file_.substr(at + 1, word_length)),
                           inverted(file_.substr(at + 3 + word_length, translation_length))};
        at += uint32_t(3 + word_length + translation_length);
        return record;
    }

    const std::string& file_;
    uint16_t count_ = 0;
    uint16_t step_ = 0;
    std::vector<PlainRecord> records_;
    std::vector<uint32_t> offsets_; // of each record read, and of the one that did not read
    uint32_t consistent_blocks_ = 0;
};

// ZANT's dictionary state, inside a program's memory on the PC as DOS needs it; `work` runs as
// the program's main.
struct Zant final : platform::Program {
    Zant(platform::Pc& pc, std::function<void(Zant&)> work) : pc(pc), work(std::move(work)) {}
    void main(platform::Pc&) override { work(*this); }

    std::string headword() const {
        const dictionary::Headword& word = dictionary.headword();
        return std::string(reinterpret_cast<const char*>(word.data()), word.length());
    }
    std::string translation() {
        return std::string(reinterpret_cast<const char*>(dictionary.text_buffer()),
                           dictionary.translation_length());
    }
    size_t errors_shown() { return static_cast<Machine&>(pc).tones().size(); }

    platform::Pc& pc;
    resident::Screen screen{pc};
    uint8_t read_ahead[512] = {}; // as ZANT reads its dictionary
    resident::DosFile file{pc, this, this + 1, read_ahead, sizeof read_ahead};
    resident::LoadedDictionary dictionary{file};
    resident::Browser browser{screen, dictionary};
    std::function<void(Zant&)> work;
};

// A fresh PC with C: the scratch folder. The error line waits for ESC: the PC gets it at every
// wait for a key, and time passes at every other wait.
void run_zant(const std::string& drive, const std::function<void(Zant&)>& work) {
    platform::sim::MachineConfig config;
    config.drives['C'] = drive;
    Machine pc(config);
    pc.set_idle_hook([](Machine& m) {
        if (m.waiting_for() == platform::sim::Wait::keyboard)
            m.events().press(platform::scan::kEsc);
        else
            m.events().tick();
        return true;
    });
    apps::load_zant<Zant>(pc, "", apps::kProgramPath, work);
}

// Record numbers to fetch: the first and last few, then some that the input picks.
std::vector<uint16_t> fetches(uint16_t count, std::string_view picks) {
    std::vector<uint16_t> numbers;
    for (uint16_t n = 1; n <= std::min<uint16_t>(count, 8); ++n)
        numbers.push_back(n);
    for (uint16_t n = count; n >= 1 && n + 4 > count; --n)
        numbers.push_back(n);
    for (size_t i = 0; i + 1 < picks.size() && numbers.size() < kMostFetches; i += 2)
        numbers.push_back(uint16_t(1 + (uint8_t(picks[i]) | uint8_t(picks[i + 1]) << 8) % count));
    return numbers;
}

void check_fetches(Zant& zant, const Layout& layout, std::string_view picks) {
    for (uint16_t n : fetches(layout.count(), picks)) {
        const size_t errors = zant.errors_shown();
        bool free = false;
        const std::optional<PlainRecord> expected = layout.expected_fetch(n, free);
        const bool fetched = zant.browser.fetch(n);
        const std::string record = " (record " + std::to_string(n) + ")";
        check(zant.errors_shown() == errors + (fetched ? 0 : 1),
              "a failed fetch, and only that, shows the error" + record);
        check(zant.headword().size() <= dictionary::kWordCapacity &&
                  zant.translation().size() <= dictionary::kTranslationCapacity,
              "a record fetched fits its buffers" + record);
        if (free) continue;
        check(fetched == expected.has_value(),
              "a fetch succeeds as the file's records and index allow" + record);
        if (fetched)
            check(zant.headword() == expected->word && zant.translation() == expected->translation,
                  "the record fetched is the one the index leads to" + record);
    }
}

// Each word's prefixes, as typing it searches them: one character more while found. In a
// dictionary in order with a sound index the search finds the first record with the prefix.
void check_searches(Zant& zant, const Layout& layout, const std::vector<std::string>& words) {
    for (const std::string& word : words) {
        for (size_t length = 1; length <= std::min(word.size(), kLongestSearch); ++length) {
            const std::string key = word.substr(0, length);
            uint16_t found = 0;
            const bool hit = zant.browser.find_word(reinterpret_cast<const uint8_t*>(key.data()),
                                                    uint8_t(length), found);
            if (hit) {
                check(found >= 1 && found <= layout.count(),
                      "a search finds a record of the dictionary");
                check(begins_with(zant.headword(), key),
                      "the record found begins with the key, folded");
            }
            if (layout.searchable()) {
                const uint16_t first = first_beginning_with(layout.records(), key);
                check(hit == (first != 0), "a search fails only when no record has the prefix");
                check(!hit || found == first, "a search finds the first record with the prefix");
            }
            if (!hit) break;
        }
    }
}

} // namespace

void zant_dictionary(const uint8_t* data, size_t size) {
    const FuzzInput input = split_input(data, size, 3);
    const std::string file = repaired_dictionary(input.parts[0], input.options);
    const std::string& drive = fresh_scratch_directory();
    write_file(drive + "/D.DIC", file);

    const bool accepted = passes_header_check(drive + "/D.DIC");
    run_zant(drive, [&](Zant& zant) {
        check(zant.screen.setup(), "the pop-up's screen is set up"); // as at every pop-up
        zant.dictionary.name().assign("C:\\D");
        check((zant.dictionary.open_dictionary_file() == dictionary::OpenResult::opened) ==
                  accepted,
              "ZANT accepts a file exactly when the tools' check does");
        check(zant.dictionary.loaded() == accepted, "loaded tells the outcome");
        if (!accepted) return;
        const Layout layout(file); // a file that passed the check holds a whole header
        if (layout.count() > 0) check_fetches(zant, layout, input.parts[1]);
        std::vector<std::string> words{std::string(input.parts[2])};
        const std::vector<PlainRecord>& records = layout.records();
        for (size_t i = 0; i < records.size() && words.size() < kMostSearchedWords;
             i += 1 + records.size() / kMostSearchedWords)
            words.push_back(records[i].word);
        check_searches(zant, layout, words);
    });
    check(read_file(drive + "/D.DIC") == file, "the dictionary is not changed");
}

} // namespace fuzz

ZANT_FUZZ_TARGET(fuzz::zant_dictionary)
