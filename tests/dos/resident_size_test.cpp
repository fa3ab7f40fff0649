// ZANT.COM's resident size, from its link map: the paragraphs that DOS keeps when ZANT stays
// resident, from its PSP to the top of its stacks (the start-up code above them is given back).
// zant_dos_memory reads the same figure from DOS's memory control block in DOSBox.
#include "tests/dos/dos_test_support.h"
#include "tests/dos/link_map.h"

#include <gtest/gtest.h>

namespace dos_test {
namespace {

// The product's limit for ZANT in memory, PSP included.
constexpr unsigned kResidentLimit = 32 * 1024;
constexpr unsigned kParagraph = 16;

TEST(ZantComSize, ResidentSizeStaysWithinTheLimit) {
    auto symbols = link_map_symbols(dos_program("ZANT.map").string());
    ASSERT_TRUE(symbols.contains("__stack_top") && symbols.contains("__start_up"));
    // The framework keeps the paragraphs from the PSP (offset 0 of the program's segment) up to
    // and including the one that holds the top of the heap, which is the top of the stacks.
    unsigned resident = (symbols["__stack_top"] / kParagraph + 1) * kParagraph;
    EXPECT_LE(resident, kResidentLimit) << "ZANT.COM keeps " << resident << " bytes resident";
    EXPECT_GE(symbols["__start_up"], symbols["__stack_top"]) << "start-up code kept resident";
}

} // namespace
} // namespace dos_test
