// ZANT.COM's memory on a PC (DOSBox): the block DOS keeps for it, and how deep its stacks were
// used.
//
// A busy session runs with another resident program (SCRDUMP) loaded after ZANT, so that the timer
// and keyboard reach ZANT from that program's stack as well as from the foreground program's:
// searches, paging, the translation panel, the screen pointer, the file-name prompt, a failed and a
// good load with the tone, F6, typing into the foreground program, dumps taken inside the window
// and an absolute disk read. Afterwards SCRDUMP writes ZANT's memory; the stacks were marked with
// 5Ah at start-up, and the link map says where they lie.
//
//   zant_dos_memory        prints the figures
#include "platform/dos/entry_stubs.h"
#include "tests/dos/dos_test_support.h"
#include "tests/dos/link_map.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

namespace {

using dos_test::DosBoxSession;
using namespace std::chrono_literals;

constexpr uint8_t kStackMark = 0x5A;
constexpr std::size_t kMcbBytes = 16;
constexpr unsigned kEntryRegion = platform::real_dos::kEntryRegionSize;

// Bytes used from the top of [bottom, top): down to the lowest byte that lost its mark.
unsigned used(const std::string& memory, unsigned bottom, unsigned top) {
    unsigned low = top;
    for (unsigned at = top; at > bottom; --at) {
        if (uint8_t(memory[kMcbBytes + at - 1]) != kStackMark) low = at - 1;
    }
    return top - low;
}

void step(DosBoxSession& session, const std::vector<std::string>& keys) {
    session.keys(keys);
    std::this_thread::sleep_for(700ms);
}

void busy_session(DosBoxSession& session) {
    step(session, {"alt+space"});
    step(session, {"h", "o", "Down", "Down", "Next", "Prior", "End", "Home", "Tab", "Right",
                   "Right", "End", "Home", "Tab"});
    session.dump();
    step(session, {"Escape", "alt+space", "F6", "ctrl+l", "X", "BackSpace", "Escape", "Return",
                   "Up", "Left", "Return"});
    step(session, {"ctrl+l", "M", "I", "S", "S", "Return"});
    step(session, {"Escape", "ctrl+l", "S", "A", "M", "P", "L", "E", "Return"});
    session.dump();
    step(session, {"Escape", "alt+space", "t", "r", "ctrl+Return"});
    step(session, {"F10"});
}

} // namespace

int main() {
    if (auto missing = DosBoxSession::missing_tools(); !missing.empty()) {
        std::fprintf(stderr, "zant_dos_memory: %s\n", missing.c_str());
        return 1;
    }
    DosBoxSession session;
    dos_test::put_programs(session);
    session.put_file("DISKPROB.COM", dos_test::dos_program("DISKPROB.COM"));
    session.put_file("ZANT.COM", dos_test::dos_program("ZANT.COM"));
    session.put_file("SAMPLE.TXT", ZANT_SAMPLE_SOURCE);
    std::string make = "cd '" + session.drive().string() + "' && '" + VOCMAKE +
                       "' SAMPLE.TXT SAMPLE.DIC >/dev/null";
    if (std::system(make.c_str()) != 0) return 1;
    session.put_text("TEXT.TXT", "A house by the river, and a tree.\r\n");
    session.start({"@ECHO OFF", "ZANT SAMPLE", "SCRDUMP /R", "SHOWKEYS TEXT.TXT 0 4", "DISKPROB",
                   "SCRDUMP /S 16 ZANT.MEM"});
    if (!session.wait_for_file("KEYS.LOG")) return 1;
    busy_session(session);
    if (!session.wait_for_file("ZANT.MEM", 0xFFFF)) {
        std::fprintf(stderr, "zant_dos_memory: the session did not finish\n");
        return 1;
    }
    std::this_thread::sleep_for(300ms);
    std::string memory = *session.file("ZANT.MEM");
    auto symbols = dos_test::link_map_symbols(dos_test::dos_program("ZANT.map").string());
    unsigned paragraphs = uint8_t(memory[3]) | uint8_t(memory[4]) << 8;
    unsigned entry_bottom = symbols["__stacks_start"];
    unsigned main_bottom = symbols["__stack_bottom"];
    unsigned main_top = symbols["__stack_top"];

    unsigned image = symbols["__image_end"] - 0x100;
    unsigned start_up = symbols["__start_up_end"] - symbols["__start_up"];
    std::printf("ZANT.COM file:                 %u bytes (%u resident, %u start-up code)\n",
                unsigned(std::filesystem::file_size(dos_test::dos_program("ZANT.COM"))), image,
                start_up);
    std::printf("uninitialised data:            %u bytes (stacks included)\n",
                main_top - symbols["__bss_start"]);
    std::printf("resident (DOS memory block):   %u bytes (%u paragraphs, PSP included)\n",
                paragraphs * 16, paragraphs);
    std::printf("main stack (start-up, pop-up): %u of %u bytes used\n",
                used(memory, main_bottom, main_top), main_top - main_bottom);
    for (unsigned region = 0; region * kEntryRegion < main_bottom - entry_bottom; ++region) {
        unsigned top = main_bottom - region * kEntryRegion;
        std::printf("entry stack region %u:          %u of %u bytes used\n", region + 1,
                    used(memory, top - kEntryRegion, top), kEntryRegion);
    }
    std::printf("typed into the foreground:     %s\n",
                session.file("KEYS.LOG").value_or("").find("0074\r\n0072") != std::string::npos
                    ? "yes"
                    : "no");
    return 0;
}
