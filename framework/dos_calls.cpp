/*
 * Wraps INT 21h services for the framework. Each routine starts from a zeroed register block,
 * loads the inputs of its service and passes the block to call, which leaves the results in that
 * same block. Routines that return nothing do not report a failure either.
 */
#include "framework/dos_calls.h"

#include "platform/dos_functions.h"
#include "platform/interrupt_numbers.h"

namespace framework::dos {

using platform::Registers;
namespace fn = platform::dos_fn;

namespace {
// In place: a block copied in and out of each call costs the DOS build code and stack.
Registers& call(Pc& pc, uint8_t function, Registers& regs) {
    // Changes only the high half of AX, so an argument that the caller put in AL survives.
    regs.set_ah(function);
    pc.interrupt(platform::vec::kDos, regs);
    return regs;
}
} // namespace

FarAddress get_vector(Pc& pc, uint8_t number) {
    Registers regs{};
    regs.set_al(number);
    call(pc, fn::kGetVector, regs);
    // DOS answers in ES:BX; the braces take the offset first, then the segment.
    return {regs.bx, regs.es};
}

void set_vector(Pc& pc, uint8_t number, FarAddress handler) {
    Registers regs{};
    regs.set_al(number);
    regs.dx = handler.offset;
    regs.ds = handler.segment;
    call(pc, fn::kSetVector, regs);
}

uint16_t version(Pc& pc) {
    Registers regs{};
    call(pc, fn::kVersion, regs);
    if (regs.al() == 0) return 0; // DOS 1 does not know the function
    // DOS gives the major version in AL and the minor in AH. Swapping them makes versions compare
    // as plain numbers: 3.30 arrives as AL 3, AH 30 and becomes 0x031E.
    return uint16_t(regs.al() << 8 | regs.ah());
}

FarAddress indos_address(Pc& pc) {
    Registers regs{};
    call(pc, fn::kInDosAddress, regs);
    return {regs.bx, regs.es};
}

FarAddress get_dta(Pc& pc) {
    Registers regs{};
    call(pc, fn::kGetDta, regs);
    return {regs.bx, regs.es};
}

void set_dta(Pc& pc, FarAddress dta) {
    Registers regs{};
    regs.dx = dta.offset;
    regs.ds = dta.segment;
    call(pc, fn::kSetDta, regs);
}

uint16_t get_psp(Pc& pc) {
    Registers regs{};
    return call(pc, fn::kGetPsp, regs).bx;
}

void set_psp(Pc& pc, uint16_t psp) {
    Registers regs{};
    regs.bx = psp;
    call(pc, fn::kSetPsp, regs);
}

uint8_t get_break(Pc& pc) {
    Registers regs{};
    // One DOS function both reads and sets the break state; AL selects which, and DL carries the
    // state either way.
    regs.set_al(platform::dos_value::kGetBreak);
    return call(pc, fn::kBreak, regs).dl();
}

void set_break(Pc& pc, uint8_t state) {
    Registers regs{};
    regs.set_al(platform::dos_value::kSetBreak);
    regs.set_dl(state);
    call(pc, fn::kBreak, regs);
}

void close_handle(Pc& pc, uint16_t handle) {
    Registers regs{};
    regs.bx = handle;
    call(pc, fn::kClose, regs);
}

void free_block(Pc& pc, uint16_t segment) {
    Registers regs{};
    regs.es = segment;
    call(pc, fn::kFree, regs);
}

// The size counts 16-byte paragraphs from the PSP, so 0x0100 keeps 4096 bytes.
void keep_process(Pc& pc, uint8_t exit_code, uint16_t paragraphs) {
    Registers regs{};
    regs.set_al(exit_code);
    regs.dx = paragraphs;
    call(pc, fn::kKeep, regs);
}

} // namespace framework::dos
