// A dictd database of arbitrary bytes, its index and its data, imported by VocImport.
#include "fuzz/fuzz_input.h"
#include "fuzz/gzip_file.h"
#include "fuzz/import_run.h"
#include "fuzz/scratch.h"
#include "fuzz/targets.h"

namespace fuzz {

namespace {

constexpr uint8_t kDataCompressed = 0x01; // NAME.dict.dz made of the data part
constexpr uint8_t kDataRawDz = 0x02;      // the data part itself as NAME.dict.dz

} // namespace

void vocimport_dictd(const uint8_t* data, size_t size) {
    const FuzzInput input = split_input(data, size, 2);
    const std::string base = fresh_scratch_directory() + "/D";
    write_file(base + ".index", input.parts[0]);
    if (input.options & kDataCompressed)
        write_file(base + ".dict.dz", gzip(input.parts[1]));
    else if (input.options & kDataRawDz)
        write_file(base + ".dict.dz", input.parts[1]);
    else
        write_file(base + ".dict", input.parts[1]);
    import_and_check(base);
}

} // namespace fuzz

ZANT_FUZZ_TARGET(fuzz::vocimport_dictd)
