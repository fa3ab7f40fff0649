// How fast VocImport reads and converts a large dictionary, and how much memory it holds:
//   import_bench [INPUT [ROUNDS]]   (default: Debian's Mueller dictionary, 5 rounds)
#include "importer/import_error.h"
#include "importer/import_run.h"
#include "importer/input_files.h"
#include "importer/source_text_writer.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/resource.h>

namespace {

constexpr const char* kDefaultInput = "/usr/share/dictd/mueller7";
constexpr int kDefaultRounds = 5;

// The kernel keeps the high-water mark of the whole process, in KiB on Linux. It never falls, so
// the figure covers all rounds together and not the last one alone.
long peak_resident_kib() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

} // namespace

int main(int argc, char** argv) {
    const std::string input = argc > 1 ? argv[1] : kDefaultInput;
    const int rounds = argc > 2 ? std::atoi(argv[2]) : kDefaultRounds;
    try {
        const importer::InputFiles files = importer::locate_input(input);
        // Starts far above any real round, so that the first round measured replaces it.
        double best_seconds = 1e9;
        importer::ImportCounts counts;
        std::size_t text_bytes = 0;
        for (int round = 0; round < rounds; ++round) {
            const auto start = std::chrono::steady_clock::now();
            const importer::ImportResult result =
                importer::import_dictionary(files, [](std::size_t) {});
            // Only the size is kept. The temporary string is freed at the end of this statement,
            // so building and freeing it both count in the round's time, while the freeing of
            // result comes after the clock is read and does not.
            text_bytes = importer::source_text(result.entries).size();
            const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
            best_seconds = std::min(best_seconds, took.count());
            // Copied because result dies with the round; the last round's counts are printed.
            counts = result.counts;
        }
        std::printf("%s: %zu entries read, %zu written in %zu records, %zu bytes of source text\n",
                    input.c_str(), counts.read, counts.written, counts.records, text_bytes);
        // The rate divides entries read, not written, by the best round: 46000 read in 0.5 s
        // prints 92000 entries/s.
        std::printf("best of %d: %.3f s, %.0f entries/s; peak resident memory %ld KiB\n", rounds,
                    best_seconds, double(counts.read) / best_seconds, peak_resident_kib());
    } catch (const importer::ImportError& error) {
        std::printf("%s\n", error.what());
        return 1;
    }
    return 0;
}
