/*
 * Stays resident and, on Alt-Space, saves the top screen row, writes a message over it, waits for
 * Esc and puts the row back. main has to run first, since it stores the machine pointer that the
 * pop-up and its helpers use later. The framework then calls the pop-up with the object as its
 * context.
 */
#include "demo_program.h"

#include "platform/bios_data_area.h"
#include "platform/bios_functions.h"
#include "platform/dos_functions.h"
#include "platform/interrupt_numbers.h"
#include "platform/memory_map.h"
#include "platform/scan_codes.h"

namespace framework_demo {

namespace {
constexpr uint16_t kAltSpace = uint16_t(platform::bda::shift::kAlt << 8 | platform::scan::kSpace);
constexpr uint8_t kAttribute = 0x1E; // yellow on blue
constexpr uint8_t kMonochromeMode = 7;
constexpr uint8_t kEsc = 0x1B;
constexpr uint8_t kFailed = 1;
} // namespace

void Demo::main(platform::Pc& pc) {
    pc_ = &pc;
    framework_.framework_start(pc);
    if (framework_.sidekick_present() || framework_.is_resident(name_)) pc.terminate(kFailed);
    framework_.register_resident(pc.far_address_of(name_), platform::kNil);
    if (!framework_.add_hotkey(kAltSpace, popup, this, pc.stack_pointer(), true))
        pc.terminate(kFailed);
    framework_.enable_hotkeys();
    framework_.go_resident();
    // Reached only if go_resident comes back, so the program then ends with the failure code.
    pc.terminate(kFailed);
}

platform::FarAddress Demo::cell(uint8_t column) {
    namespace bda = platform::bda;
    bool mono = pc_->read_byte({bda::kVideoMode, bda::kSegment}) == kMonochromeMode;
    uint16_t page = pc_->read_word({bda::kPageStart, bda::kSegment});
    // A cell is two bytes, character then attribute: column 3 of a page starting at 0 is at offset
    // 6.
    return {uint16_t(page + 2 * column),
            mono ? platform::segment::kMonochromeText : platform::segment::kColourText};
}

uint16_t Demo::read_key() {
    platform::Registers regs{};
    regs.set_ah(platform::keyboard_fn::kRead);
    pc_->interrupt(platform::vec::kKeyboardService, regs);
    return regs.ax;
}

void Demo::popup(void* self, framework::RegisterBlock*) {
    Demo& d = *static_cast<Demo*>(self);
    ++d.popups_;
    for (uint8_t c = 0; c < kColumns; ++c)
        d.saved_row_[c] = d.pc_->read_word(d.cell(c));
    // The array's size counts the closing zero, which must not reach the screen.
    for (uint8_t c = 0; c < sizeof kMessage - 1; ++c)
        d.pc_->write_word(d.cell(c), uint16_t(kAttribute << 8 | uint8_t(kMessage[c])));
    while (uint8_t(d.read_key()) != kEsc) {}
    for (uint8_t c = 0; c < kColumns; ++c)
        d.pc_->write_word(d.cell(c), d.saved_row_[c]);
}

} // namespace framework_demo
