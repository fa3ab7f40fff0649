// A StarDict dictionary of arbitrary bytes (ifo, idx, dict and syn files) imported by VocImport.
#include "fuzz/fuzz_input.h"
#include "fuzz/gzip_file.h"
#include "fuzz/import_run.h"
#include "fuzz/scratch.h"
#include "fuzz/targets.h"

namespace fuzz {

namespace {

constexpr uint8_t kWithSynonyms = 0x01;
constexpr uint8_t kIdxCompressed = 0x02;  // NAME.idx.gz made of the idx part
constexpr uint8_t kDictCompressed = 0x04; // NAME.dict.dz made of the dict part
constexpr uint8_t kDictRawDz = 0x08;      // the dict part itself as NAME.dict.dz

} // namespace

void vocimport_stardict(const uint8_t* data, size_t size) {
    const FuzzInput input = split_input(data, size, 4);
    const std::string base = fresh_scratch_directory() + "/S";
    write_file(base + ".ifo", input.parts[0]);
    if (input.options & kIdxCompressed)
        write_file(base + ".idx.gz", gzip(input.parts[1]));
    else
        write_file(base + ".idx", input.parts[1]);
    if (input.options & kDictCompressed)
        write_file(base + ".dict.dz", gzip(input.parts[2]));
    else if (input.options & kDictRawDz)
        write_file(base + ".dict.dz", input.parts[2]);
    else
        write_file(base + ".dict", input.parts[2]);
    if (input.options & kWithSynonyms) write_file(base + ".syn", input.parts[3]);
    import_and_check(base);
}

} // namespace fuzz

ZANT_FUZZ_TARGET(fuzz::vocimport_stardict)
