// ZANT on the simulated PC with a dictionary of 65535 records: the time and the records read per
// search keystroke and per page, against Debian's sdcv looking the same words up in the same
// entries (made a StarDict dictionary by pyglossary from a tab-separated listing).
//
//   zant_bench [WORK_DIR]      (sdcv and pyglossary on the PATH)
#include "apps/script/session.h"
#include "dictionary/console.h"
#include "resident/zant.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kRecords = 65535;
constexpr int kLookups = 2000;
constexpr int kPages = 2000;

struct Entry {
    std::string headword;    // ASCII
    std::string translation; // CP866
};

// Pronounceable words of 3 to 14 letters and translations of one to eight Russian words.
std::vector<Entry> make_entries() {
    // The fixed seed gives the same dictionary on every run. The draws use % and not a standard
    // distribution, because the generator's sequence is fixed by the C++ standard and a
    // distribution's results are not.
    std::mt19937 random(866);
    const char* consonants = "bcdfghklmnprstvwz";
    const char* vowels = "aeiou";
    std::set<std::string> seen;
    std::vector<Entry> entries;
    while (entries.size() < size_t(kRecords)) {
        std::string word;
        // The remainder is 0 to 11, hence 3 to 14 letters. Even positions take a consonant and odd
        // ones a vowel, so three letters might give "bak".
        size_t length = 3 + random() % 12;
        for (size_t i = 0; word.size() < length; ++i)
            word += i % 2 ? vowels[random() % 5] : consonants[random() % 17];
        // A repeated word is dropped before its translation is drawn, and the loop goes on until
        // there are kRecords different headwords. The set only detects repeats; entries stay in
        // the order drawn, unsorted.
        if (!seen.insert(word).second) continue;
        std::string translation;
        // A comma comes before the fourth and seventh words and a space before the others. The
        // longest translation is 8 words of 10 letters with 9 bytes of separators, 89 bytes in
        // CP866.
        for (unsigned w = 0, words = 1 + random() % 8; w < words; ++w) {
            if (w) translation += w % 3 ? " " : ", ";
            for (unsigned i = 0, n = 2 + random() % 9; i < n; ++i)
                translation += char(0xA0 + random() % 16); // а to п
        }
        entries.push_back({word, translation});
    }
    return entries;
}

std::string utf8(const std::string& cp866) {
    return dictionary::console::to_utf8(reinterpret_cast<const uint8_t*>(cp866.data()),
                                        cp866.size());
}

void run_or_die(const std::string& command) {
    // Any nonzero status ends the bench, since the later measurements need the files these
    // commands make.
    if (std::system(command.c_str()) != 0) {
        std::cerr << "failed: " << command << '\n';
        std::exit(1);
    }
}

double seconds_since(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// The keystroke and page figures and find_us are averages, but find_records is a total that main
// divides by keystrokes when printing.
struct ZantFigures {
    double keystroke_us = 0, page_us = 0, find_us = 0;
    double keystroke_records = 0, page_records = 0;
    uint64_t find_records = 0;
    uint32_t keystroke_records_most = 0;
    int keystrokes = 0;
    size_t resident_bytes = 0;
};

// Scripts three phases in one session: typing the words, paging, and calling find_word directly.
// The steps capture this function's locals by reference, so those must live until session.run()
// returns, and the averages can be taken only after it. Don't capture a loop variable such as word
// or c by reference in a step.
ZantFigures measure_zant(const fs::path& drive, const std::vector<std::string>& words) {
    platform::sim::MachineConfig config;
    config.drives['C'] = drive;
    script::Session session(config);
    session.start_zant("BIG");
    ZantFigures figures;
    // This is the size of the object itself; memory it might allocate elsewhere is not in it.
    figures.resident_bytes = sizeof(resident::Zant);
    session.foreground().lines = {""};
    session.key("Alt-Space");
    double typing = 0;
    uint64_t records = 0;
    Clock::time_point start;
    uint32_t before = 0;
    for (const std::string& word : words) {
        session.then([&] {
            // The counter is read afresh for each word, so records read for the Home key after the
            // previous word are not charged to the first letter of this one.
            before = session.zant()->dictionary().records_read();
            start = Clock::now();
        });
        // One key at a time, so that the reads of each keystroke are counted on their own.
        for (char c : word) {
            session.type(std::string(1, c));
            session.then([&] {
                // records_read() is a running count, so each key gets the difference from the last
                // reading. Readings of 100, 104 and 111 give 4 and 7: the total grows by 11 and
                // the most becomes 7.
                uint32_t now = session.zant()->dictionary().records_read();
                figures.keystroke_records_most =
                    std::max(figures.keystroke_records_most, now - before);
                records += now - before;
                before = now;
            });
        }
        // The clock spans the whole word, with the counting steps between its keys, and stops
        // before Home.
        session.then([&] { typing += seconds_since(start); });
        session.key("Home"); // ends the search; the next letter starts a new one
        figures.keystrokes += int(word.size());
    }
    double paging = 0;
    uint64_t page_records = 0;
    session.then([&] {
        // before and start are reused from the typing phase and must be set again here, or paging
        // would include its time and reads.
        before = session.zant()->dictionary().records_read();
        start = Clock::now();
    });
    for (int i = 0; i < kPages; ++i)
        session.key("PgDn");
    session.then([&] {
        paging = seconds_since(start);
        page_records = session.zant()->dictionary().records_read() - before;
    });
    double finding = 0;
    session.then([&] {
        resident::Browser& browser = session.zant()->browser();
        uint32_t find_before = session.zant()->dictionary().records_read();
        Clock::time_point find_start = Clock::now();
        // Looks up every prefix, as typing would, but without the keyboard and screen: "bak" means
        // calls for "b", "ba" and "bak". That is one call a letter, so dividing by keystrokes is
        // right for this phase too. The length fits in uint8_t because words have at most 14
        // letters.
        for (const std::string& word : words) {
            uint16_t found = 0;
            for (size_t length = 1; length <= word.size(); ++length)
                browser.find_word(reinterpret_cast<const uint8_t*>(word.data()), uint8_t(length),
                                  found);
        }
        finding = seconds_since(find_start);
        figures.find_records = session.zant()->dictionary().records_read() - find_before;
    });
    session.run();
    figures.keystroke_us = typing / figures.keystrokes * 1e6;
    figures.keystroke_records = double(records) / figures.keystrokes;
    figures.page_us = paging / kPages * 1e6;
    figures.page_records = double(page_records) / kPages;
    figures.find_us = finding / figures.keystrokes * 1e6;
    return figures;
}

// Seconds for one sdcv process looking up all the words.
double time_sdcv(const fs::path& stardict, const std::vector<std::string>& words) {
    // The words go into the command unquoted, which works because make_entries uses only lowercase
    // letters. The 2000 words take at most 30000 bytes, within Linux's limit of 128 KiB for one
    // argument, which matters because the shell receives the command as one; keep this in mind
    // when raising kLookups.
    std::string command = "sdcv -n -x -e --data-dir '" + stardict.string() + "'";
    for (const std::string& word : words)
        command += " " + word;
    command += " > /dev/null";
    Clock::time_point start = Clock::now();
    run_or_die(command);
    return seconds_since(start);
}

} // namespace

int main(int argc, char** argv) {
    fs::path work = argc > 1 ? fs::path(argv[1]) : fs::temp_directory_path() / "zant-bench";
    // Everything already in WORK_DIR is deleted, so it must be a folder given over to the bench.
    fs::remove_all(work);
    fs::path drive = work / "drive";
    fs::path stardict = work / "stardict";
    fs::create_directories(drive);
    fs::create_directories(stardict);

    std::vector<Entry> entries = make_entries();
    {
        // The inner block closes both files, so their last buffered lines are on disk before the
        // converters read them.
        std::ofstream source(drive / "big.txt", std::ios::binary);
        std::ofstream listing(work / "big.tsv", std::ios::binary);
        for (const Entry& entry : entries) {
            source << entry.headword << "\r\n" << entry.translation << "\r\n";
            listing << entry.headword << '\t' << utf8(entry.translation) << '\n';
        }
    }
    // Runs inside the drive folder so that BIG.DIC lands where the simulated PC has its drive C
    // and where its size is read below.
    run_or_die("cd '" + drive.string() + "' && '" ZANT_VOCMAKE "' big.txt BIG > /dev/null");
    run_or_die("pyglossary '" + (work / "big.tsv").string() + "' '" +
               (stardict / "big.ifo").string() +
               "' --read-format=Tabfile --write-format=Stardict > /dev/null 2>&1");

    // Words are drawn with replacement, so one can come up twice. Both programs get the same list.
    std::mt19937 random(42);
    std::vector<std::string> words;
    for (int i = 0; i < kLookups; ++i)
        words.push_back(entries[random() % entries.size()].headword);

    ZantFigures zant = measure_zant(drive, words);
    double sdcv_one = time_sdcv(stardict, {words[0]});
    double sdcv_all = time_sdcv(stardict, words);
    double sdcv_us = sdcv_all / kLookups * 1e6;
    // Subtracting the one-word run takes out the cost of starting sdcv. With 0.05 s for one word
    // and 0.45 s for all, a lookup costs 225 us on average but about 200 us beyond the first.
    double sdcv_marginal_us = (sdcv_all - sdcv_one) / (kLookups - 1) * 1e6;

    std::printf("dictionary: %d records, %ju bytes; ZANT's program object %zu bytes\n", kRecords,
                uintmax_t(fs::file_size(drive / "BIG.DIC")), zant.resident_bytes);
    std::printf("ZANT search keystroke (through the PC): %.1f us, %.1f records read on average, "
                "%u at most (%d keystrokes)\n",
                zant.keystroke_us, zant.keystroke_records, zant.keystroke_records_most,
                zant.keystrokes);
    std::printf("ZANT find_word alone: %.1f us, %.1f records read a key\n", zant.find_us,
                double(zant.find_records) / zant.keystrokes);
    std::printf("ZANT page (PgDn): %.1f us, %.1f records read\n", zant.page_us, zant.page_records);
    std::printf("sdcv: %.1f us a lookup (%d words in one process, %.3f s; one word %.3f s); "
                "%.1f us a lookup beyond the first\n",
                sdcv_us, kLookups, sdcv_all, sdcv_one, sdcv_marginal_us);
    // The ratio uses the average that includes sdcv's start, not the marginal figure: 9 us a
    // keystroke against 225 us gives 0.040.
    std::printf("ratio: a ZANT keystroke takes %.3f of an sdcv lookup (target at most 0.1)\n",
                zant.keystroke_us / sdcv_us);
    return 0;
}
