/*
 * Supplies the programs the framework tests load into the simulated machine, and the helpers they
 * share. Tsr drives the framework through its whole start-up and hands control to hooks from its
 * options, while Recorder sits on chosen vectors, notes each call and either answers it or passes
 * it on. Both end their main by staying resident, so their handlers run later, during other
 * programs, and use the Pc pointer stored at the start. The DOS helpers build their arguments in
 * memory below the stack pointer.
 */
#include "test_programs.h"

#include "platform/bios_data_area.h"
#include "platform/dos_functions.h"
#include "platform/int21.h"
#include "platform/interrupt_numbers.h"
#include "platform/ports.h"
#include "platform/scan_codes.h"

namespace framework_test {

namespace dos_fn = platform::dos_fn;

// A successful keep ends the process inside the call, so the throw is reached only if the
// simulator breaks that rule.
void keep(Pc& pc, uint16_t paragraphs) {
    int21::keep(pc, 0, paragraphs);
    throw std::logic_error("keep process returned");
}

void Tsr::main(Pc& pc) {
    pc_ = &pc;
    fw.framework_start(pc);
    name[0] = uint8_t(options_.name.size());
    for (size_t i = 0; i < options_.name.size(); ++i)
        name[1 + i] = uint8_t(options_.name[i]);
    // Checked before registering, so a program that may not stay never enters the chain. Exit code
    // 1 is what the tests look for.
    if (fw.sidekick_present() || fw.is_resident(name)) pc.terminate(1);
    fw.register_resident(pc.far_address_of(name), platform::kNil);
    // A stack grows downwards, so its own stack starts at the last element of the array. Otherwise
    // the pop-up gets the stack main is using now.
    FarAddress stack_top = options_.own_stack ? pc.far_address_of(&stack[255]) : pc.stack_pointer();
    add_hotkey_result =
        fw.add_hotkey(options_.hotkey, popup_entry, this, stack_top, options_.uses_dos);
    if (!add_hotkey_result) pc.terminate(1);
    if (options_.enable) fw.enable_hotkeys();
    // The last step before residency: name, hotkey and guards are in place, and the hook may still
    // change or inspect them.
    if (options_.before_resident) options_.before_resident(*this, pc);
    fw.go_resident();
    // Reached only when go_resident fails and returns.
    pc.terminate(1);
}

void Tsr::popup_entry(void* self, framework::RegisterBlock* block) {
    Tsr& t = *static_cast<Tsr*>(self);
    // Counted before the hook, so a pop-up that ends the program or never returns is still
    // included.
    ++t.popups;
    if (t.options_.popup) t.options_.popup(t, *t.pc_, block);
}

void Recorder::main(Pc& pc) {
    pc_ = &pc;
    size_t i = 0;
    for (auto& [number, result] : vectors_) {
        slots_[i] = {this, number};
        previous[number] = int21::get_vector(pc, number);
        // Each handler gets the address of its own slot, which tells it the vector number, so the
        // slots must stay where they are.
        int21::set_vector(pc, number, pc.bind_handler(handler, &slots_[i]));
        ++i;
    }
    keep(pc);
}

void Recorder::handler(void* slot, Registers& regs) {
    auto& s = *static_cast<Slot*>(slot);
    Recorder& r = *s.self;
    ++r.calls[s.number];
    r.seen[s.number] = regs;
    // Reads the port before calling on, while the scan code that caused this interrupt is still
    // there.
    if (s.number == platform::vec::kKeyboard)
        r.scan_codes.push_back(r.pc_->in(platform::port::kKeyboardData));
    // A prepared result replaces all registers and ends the call here; an empty one lets it go on
    // to the previous handler.
    if (const auto& result = r.vectors_[s.number]) {
        regs = *result;
        return;
    }
    r.pc_->call_handler(r.previous[s.number], regs);
}

// This memory is not reserved: a deep enough stack or the next helper call overwrites it, so use
// the contents at once.
FarAddress scratch(Pc& pc) {
    FarAddress sp = pc.stack_pointer();
    return {uint16_t(sp.offset - 0x300), sp.segment};
}

FarAddress put_string(Pc& pc, FarAddress at, std::string_view text) {
    for (size_t i = 0; i < text.size(); ++i)
        pc.write_byte(at.plus(uint16_t(i)), uint8_t(text[i]));
    pc.write_byte(at.plus(uint16_t(text.size())), 0);
    return at;
}

Registers open_file(Pc& pc, std::string_view name, uint8_t mode) {
    FarAddress at = put_string(pc, scratch(pc), name);
    Registers regs{};
    regs.set_al(mode);
    regs.dx = at.offset;
    regs.ds = at.segment;
    return int21::call(pc, dos_fn::kOpen, regs);
}

Registers read_file(Pc& pc, uint16_t handle, uint16_t count) {
    FarAddress at = scratch(pc);
    Registers regs{};
    regs.bx = handle;
    regs.cx = count;
    // Starts 0x80 bytes into the scratch area, clear of a short file name placed at its beginning.
    regs.dx = uint16_t(at.offset + 0x80);
    regs.ds = at.segment;
    return int21::call(pc, dos_fn::kRead, regs);
}

void print(Pc& pc, std::string_view text) {
    FarAddress at = put_string(pc, scratch(pc), text);
    uint16_t put = 0;
    int21::write(pc, platform::dos_value::kStandardPrinter, at, uint16_t(text.size()), put);
}

uint32_t bios_ticks(Pc& pc) {
    namespace bda = platform::bda;
    // The tick count is two words, low word first: 0x0002 followed by 0x0001 gives 0x00010002. The
    // cast widens the high word before the shift.
    return pc.read_word({bda::kTimerTicks, bda::kSegment}) |
           uint32_t(pc.read_word({uint16_t(bda::kTimerTicks + 2), bda::kSegment})) << 16;
}

void alt_space(EventQueue& events) {
    events.chord({platform::scan::kAlt}, platform::scan::kSpace);
}

std::map<uint8_t, FarAddress> guarded_vectors(Machine& m) {
    std::map<uint8_t, FarAddress> out;
    for (uint8_t n : {0x08, 0x09, 0x13, 0x16, 0x25, 0x26, 0x28})
        out[n] = m.vector(n);
    return out;
}

} // namespace framework_test
