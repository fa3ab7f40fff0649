/*
 * Makes DOS calls by filling a register block, raising INT 21h through pc_ and reading the results
 * back from the same block. The small helpers prepare the block and call() runs it; the file
 * functions then turn the carry flag into their bool result. No state is kept between calls apart
 * from the reference to the machine.
 */
#include "resident/dos.h"

#include "platform/dos_functions.h"
#include "platform/interrupt_numbers.h"

namespace resident {

using platform::FarAddress;
using platform::Registers;

namespace {

using namespace platform::dos_fn;
using platform::dos_value::kStandardOutput;

// Registers that a caller does not set go in as zero; create relies on this for CX, the new file's
// attributes.
Registers with_ah(uint8_t function) {
    Registers regs{};
    regs.set_ah(function);
    return regs;
}

// DS:DX is where DOS expects a name, a buffer or a new interrupt handler.
Registers with_buffer(uint8_t function, FarAddress buffer) {
    Registers regs = with_ah(function);
    regs.ds = buffer.segment;
    regs.dx = buffer.offset;
    return regs;
}

} // namespace

// In place: a block copied in and out of each call costs the DOS build code and stack.
Registers& Dos::call(Registers& regs) {
    // Carry goes in clear, so if it is set afterwards the call itself set it.
    regs.set_flag(platform::flag::kCarry, false);
    pc_.interrupt(platform::vec::kDos, regs);
    return regs;
}

bool Dos::open(FarAddress name, Access access, uint16_t& handle) {
    Registers regs = with_buffer(kOpen, name);
    regs.set_al(uint8_t(access));
    call(regs);
    // After a failure AX holds an error code, so the handle counts only when the result is true.
    handle = regs.ax;
    return !regs.carry();
}

bool Dos::create(FarAddress name, uint16_t& handle) {
    Registers regs = with_buffer(kCreate, name);
    call(regs);
    handle = regs.ax;
    return !regs.carry();
}

bool Dos::read(uint16_t handle, FarAddress buffer, uint16_t count, uint16_t& got) {
    Registers regs = with_buffer(kRead, buffer);
    regs.bx = handle;
    regs.cx = count;
    call(regs);
    // The error code in AX must not pass for a byte count. A read that meets the end of the file
    // succeeds with got below count.
    got = regs.carry() ? 0 : regs.ax;
    return !regs.carry();
}

bool Dos::write(uint16_t handle, FarAddress buffer, uint16_t count, uint16_t& put) {
    Registers regs = with_buffer(kWrite, buffer);
    regs.bx = handle;
    regs.cx = count;
    call(regs);
    // A full disk can give success with put below count, so callers have to compare the two.
    put = regs.carry() ? 0 : regs.ax;
    return !regs.carry();
}

bool Dos::seek(uint16_t handle, int32_t distance, From from, uint32_t& position) {
    Registers regs = with_ah(kSeek);
    regs.set_al(uint8_t(from));
    regs.bx = handle;
    // The signed distance is split over CX:DX, so -1 goes in as FFFFh:FFFFh. The position comes
    // back in DX:AX: 1 and 2 make 65538.
    regs.cx = uint16_t(uint32_t(distance) >> 16);
    regs.dx = uint16_t(distance);
    call(regs);
    position = (uint32_t(regs.dx) << 16) | regs.ax;
    return !regs.carry();
}

bool Dos::close(uint16_t handle) {
    Registers regs = with_ah(kClose);
    regs.bx = handle;
    return !call(regs).carry();
}

void Dos::print(FarAddress text, uint16_t count) {
    Registers regs = with_buffer(kWrite, text);
    regs.bx = kStandardOutput;
    regs.cx = count;
    call(regs);
}

uint16_t Dos::version() {
    Registers regs = with_ah(kVersion);
    return call(regs).ax;
}

uint16_t Dos::current_psp() {
    Registers regs = with_ah(kGetPsp);
    return call(regs).bx;
}

FarAddress Dos::get_vector(uint8_t number) {
    Registers regs = with_ah(kGetVector);
    regs.set_al(number);
    call(regs);
    // DOS returns the handler in ES:BX; the offset comes first in the address.
    return {regs.bx, regs.es};
}

void Dos::set_vector(uint8_t number, FarAddress handler) {
    Registers regs = with_buffer(kSetVector, handler);
    regs.set_al(number);
    call(regs);
}

} // namespace resident
