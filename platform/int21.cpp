#include "platform/int21.h"

#include "platform/interrupt_numbers.h"

namespace platform::int21 {

namespace fn = dos_fn;

namespace {

Registers with_al(uint8_t al) {
    Registers regs{};
    regs.set_al(al);
    return regs;
}

Registers with_address(FarAddress at) {
    Registers regs{};
    regs.dx = at.offset;
    regs.ds = at.segment;
    return regs;
}

FarAddress es_bx(const Registers& regs) {
    return {regs.bx, regs.es};
}

// A read or a write of `count` bytes at `buffer`; `moved` is what DOS moved, 0 on failure.
bool transfer(Pc& pc, uint8_t function, uint16_t handle, FarAddress buffer, uint16_t count,
              uint16_t& moved) {
    Registers regs = with_address(buffer);
    regs.bx = handle;
    regs.cx = count;
    regs = call(pc, function, regs);
    moved = regs.carry() ? 0 : regs.ax;
    return !regs.carry();
}

} // namespace

Registers call(Pc& pc, uint8_t function, Registers regs) {
    regs.set_ah(function);
    regs.set_flag(flag::kCarry, false);
    pc.interrupt(vec::kDos, regs);
    return regs;
}

FarAddress get_vector(Pc& pc, uint8_t number) {
    return es_bx(call(pc, fn::kGetVector, with_al(number)));
}

void set_vector(Pc& pc, uint8_t number, FarAddress handler) {
    Registers regs = with_address(handler);
    regs.set_al(number);
    call(pc, fn::kSetVector, regs);
}

uint16_t version(Pc& pc) {
    Registers regs = call(pc, fn::kVersion);
    if (regs.al() == 0) return 0;
    return version_number(regs.al(), regs.ah());
}

FarAddress indos_address(Pc& pc) {
    return es_bx(call(pc, fn::kInDosAddress));
}

FarAddress get_dta(Pc& pc) {
    return es_bx(call(pc, fn::kGetDta));
}

void set_dta(Pc& pc, FarAddress dta) {
    call(pc, fn::kSetDta, with_address(dta));
}

uint16_t get_psp(Pc& pc) {
    return call(pc, fn::kGetPsp).bx;
}

void set_psp(Pc& pc, uint16_t psp) {
    Registers regs{};
    regs.bx = psp;
    call(pc, fn::kSetPsp, regs);
}

uint8_t get_break(Pc& pc) {
    return call(pc, fn::kBreak, with_al(dos_value::kGetBreak)).dl();
}

void set_break(Pc& pc, uint8_t state) {
    Registers regs = with_al(dos_value::kSetBreak);
    regs.set_dl(state);
    call(pc, fn::kBreak, regs);
}

void free(Pc& pc, uint16_t segment) {
    Registers regs{};
    regs.es = segment;
    call(pc, fn::kFree, regs);
}

void keep(Pc& pc, uint8_t exit_code, uint16_t paragraphs) {
    Registers regs = with_al(exit_code);
    regs.dx = paragraphs;
    call(pc, fn::kKeep, regs);
}

bool open(Pc& pc, FarAddress name, Access access, uint16_t& handle) {
    Registers regs = with_address(name);
    regs.set_al(uint8_t(access));
    regs = call(pc, fn::kOpen, regs);
    handle = regs.ax;
    return !regs.carry();
}

bool create(Pc& pc, FarAddress name, uint16_t& handle) {
    Registers regs = call(pc, fn::kCreate, with_address(name));
    handle = regs.ax;
    return !regs.carry();
}

bool read(Pc& pc, uint16_t handle, FarAddress buffer, uint16_t count, uint16_t& got) {
    return transfer(pc, fn::kRead, handle, buffer, count, got);
}

bool write(Pc& pc, uint16_t handle, FarAddress buffer, uint16_t count, uint16_t& put) {
    return transfer(pc, fn::kWrite, handle, buffer, count, put);
}

bool seek(Pc& pc, uint16_t handle, int32_t distance, From from, uint32_t& position) {
    Registers regs = with_al(uint8_t(from));
    regs.bx = handle;
    regs.cx = uint16_t(uint32_t(distance) >> 16);
    regs.dx = uint16_t(distance);
    regs = call(pc, fn::kSeek, regs);
    position = uint32_t(regs.dx) << 16 | regs.ax;
    return !regs.carry();
}

bool close(Pc& pc, uint16_t handle) {
    Registers regs{};
    regs.bx = handle;
    return !call(pc, fn::kClose, regs).carry();
}

bool delete_file(Pc& pc, FarAddress name) {
    return !call(pc, fn::kDeleteFile, with_address(name)).carry();
}

bool rename(Pc& pc, FarAddress from, FarAddress to) {
    Registers regs = with_address(from);
    regs.di = to.offset;
    regs.es = to.segment;
    return !call(pc, fn::kRename, regs).carry();
}

} // namespace platform::int21
