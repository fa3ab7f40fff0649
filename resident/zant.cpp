/*
 * Starts the program and leaves it in memory. The constructor wires the parts together by
 * reference, so that they share one dictionary, screen and framework. main prints the banner,
 * takes the dictionary's name from the command tail and the program's directory from DOS, and
 * refuses with exit code 1 when the start-up checks fail. It then registers the resident
 * identifier and the hotkey, hooks the keyboard service and the timer tick for typing, and goes
 * resident.
 */
#include "resident/zant.h"

#include "platform/bios_data_area.h"
#include "platform/int21.h"
#include "platform/interrupt_numbers.h"
#include "platform/psp.h"
#include "platform/scan_codes.h"
#include "platform/start_up.h"
#include "resident/texts.h"

namespace resident {

namespace {

// Alt-Space: the space bar's scan code with Alt alone held.
constexpr uint16_t kHotkey = platform::scan::kSpace | (platform::bda::shift::kAlt << 8);
constexpr uint8_t kLineEnd[] = {character::kCarriageReturn, character::kLineFeed};
constexpr uint8_t kRefused = 1;

// The texts that only the start-up prints, kept with the start-up code.
ZANT_START_UP_DATA constexpr auto kResidentId = text::kResidentId;
ZANT_START_UP_DATA constexpr auto kBanner = text::kBanner;
ZANT_START_UP_DATA constexpr auto kInstalled = text::kInstalled;
ZANT_START_UP_DATA constexpr auto kAfterSidekick = text::kAfterSidekick;
ZANT_START_UP_DATA constexpr auto kCannotInstall = text::kCannotInstall;

bool is_separator(uint8_t c) {
    return c == ' ' || c == '\t';
}

} // namespace

// Members are initialised in the order the class declares them, so dictionary_ must stay declared
// before typing_, which asks it for the text buffer. read_ahead_ comes last: only its address may
// be used while the files are constructed.
ZANT_START_UP Zant::Zant(platform::Pc& pc)
    : pc_(pc), dictionary_file_(pc, this, this + 1, read_ahead_, sizeof read_ahead_),
      notes_file_(pc, this, this + 1), dictionary_(dictionary_file_), screen_(pc),
      browser_(screen_, dictionary_), typing_(pc, dictionary_.text_buffer()),
      dialogue_(DialogueParts{screen_, dictionary_, browser_, typing_, framework_, notes_file_}) {}

// DOS writes from the program's own memory, so the text passes through the line buffer.
ZANT_START_UP void Zant::print(const uint8_t* text, size_t length) {
    LineBuffer& line = screen_.line();
    line.assign(text, length);
    uint16_t written = 0;
    platform::int21::write(pc_, platform::dos_value::kStandardOutput,
                           pc_.far_address_of(line.data()), uint16_t(line.length()), written);
}

ZANT_START_UP void Zant::refuse(const uint8_t* message, size_t length) {
    print(message, length);
    pc_.terminate(kRefused);
}

// The first parameter of the command tail; the others are ignored.
ZANT_START_UP void Zant::take_dictionary_name() {
    uint8_t* tail = dictionary_.text_buffer();
    uint8_t length = platform::psp::read_command_tail(pc_, platform::int21::get_psp(pc_), tail,
                                                      platform::psp::kCommandTailCapacity);
    uint8_t start = 0;
    while (start < length && is_separator(tail[start]))
        ++start;
    // The tail " WORDS X" gives start 1 and end 6, so the name is WORDS.
    uint8_t end = start;
    while (end < length && !is_separator(tail[end]) && tail[end] != character::kCarriageReturn)
        ++end;
    // An empty tail, one of separators alone, or a carriage return as the first other character
    // names no dictionary, and no load is deferred.
    if (end == start) return;
    dictionary_.name().assign(tail + start, size_t(end - start));
    dialogue_.defer_load();
}

ZANT_START_UP void Zant::take_program_directory() {
    uint8_t* path = dictionary_.text_buffer();
    // 255 is the largest length that the uint8_t result can hold.
    uint8_t length =
        platform::psp::read_program_path(pc_, platform::int21::get_psp(pc_), path, 255);
    dictionary_.set_program_directory(path, length);
}

ZANT_START_UP void Zant::main(platform::Pc& pc) {
    framework_.framework_start(pc);
    print(kBanner);
    print(kLineEnd, sizeof kLineEnd);
    // The name must be taken before take_program_directory runs, which reads its path into the
    // same text buffer.
    take_dictionary_name();
    dictionary_.empty_titles();
    take_program_directory();
    if (framework_.sidekick_present())
        return refuse(kAfterSidekick.data(), kAfterSidekick.length());
    // The framework is given this identifier's address, so it is copied from the start-up data
    // into a member.
    resident_id_.assign(kResidentId);
    // Asked before register_resident, so that the answer concerns an earlier copy. A second start
    // prints the same message as a successful one; only the exit code 1 tells them apart.
    if (framework_.is_resident(reinterpret_cast<const uint8_t*>(&resident_id_)))
        return refuse(kInstalled.data(), kInstalled.length());
    framework_.register_resident(pc.far_address_of(&resident_id_), platform::kNil);
    // The pop-up runs on the stack below this frame, which start-up never leaves.
    if (!framework_.add_hotkey(kHotkey, Dialogue::popup_entry, &dialogue_, pc.stack_pointer(),
                               true))
        return refuse(kCannotInstall.data(), kCannotInstall.length());
    print(kInstalled);
    framework_.enable_hotkeys();
    platform::int21::set_vector(pc_, platform::vec::kCtrlBreak,
                                pc.startup_vector(platform::vec::kCtrlBreak));
    typing_.install();
    framework_.set_tick_hook(TypingFeeder::top_up, &typing_);
    framework_.go_resident();
    refuse(kCannotInstall.data(), kCannotInstall.length());
}

} // namespace resident
