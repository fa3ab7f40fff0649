/*
 * Turns typed calls into INT 21h requests and DOS's register answers back into values. Apart from
 * call, which starts from its caller's registers, each service fills a zeroed register block and
 * passes it, directly or through a shared helper, to dos, which overwrites it with the answer. The
 * bool results come from the carry flag.
 */
#include "platform/int21.h"

#include "platform/interrupt_numbers.h"

namespace platform::int21 {

namespace fn = dos_fn;

namespace {

// In place: a block copied in and out of each call costs the DOS build code and stack.
Registers& dos(Pc& pc, uint8_t function, Registers& regs) {
    // AH is set last, leaving the caller's AL alone. Carry is cleared because call can bring in
    // old flags, which would look like a failure after a function that leaves carry untouched.
    regs.set_ah(function);
    regs.set_flag(flag::kCarry, false);
    pc.interrupt(vec::kDos, regs);
    return regs;
}

void set_address(Registers& regs, FarAddress at) {
    regs.dx = at.offset;
    regs.ds = at.segment;
}

FarAddress es_bx(const Registers& regs) {
    return {regs.bx, regs.es};
}

FarAddress query_address(Pc& pc, uint8_t function, uint8_t al = 0) {
    Registers regs{};
    regs.set_al(al);
    return es_bx(dos(pc, function, regs));
}

// A read or a write of `count` bytes at `buffer`; `moved` is what DOS moved, 0 on failure.
bool transfer(Pc& pc, uint8_t function, uint16_t handle, FarAddress buffer, uint16_t count,
              uint16_t& moved) {
    Registers regs{};
    set_address(regs, buffer);
    regs.bx = handle;
    regs.cx = count;
    dos(pc, function, regs);
    // After a failure AX is an error code, so 5 (access denied) would otherwise pass for five
    // bytes moved. Success can still move fewer than count: a read at the end of a file gives true
    // and 0.
    moved = regs.carry() ? 0 : regs.ax;
    return !regs.carry();
}

// Open or create: the handle, or DOS's error code, in `handle`.
bool open_name(Pc& pc, uint8_t function, FarAddress name, uint8_t al, uint16_t& handle) {
    Registers regs{};
    set_address(regs, name);
    regs.set_al(al);
    dos(pc, function, regs);
    // Test the result before using this: 2 can be a handle or the error "file not found".
    handle = regs.ax;
    return !regs.carry();
}

} // namespace

Registers call(Pc& pc, uint8_t function, Registers regs) {
    return dos(pc, function, regs);
}

FarAddress get_vector(Pc& pc, uint8_t number) {
    return query_address(pc, fn::kGetVector, number);
}

void set_vector(Pc& pc, uint8_t number, FarAddress handler) {
    Registers regs{};
    set_address(regs, handler);
    regs.set_al(number);
    dos(pc, fn::kSetVector, regs);
}

uint16_t version(Pc& pc) {
    Registers regs{};
    dos(pc, fn::kVersion, regs);
    if (regs.al() == 0) return 0;
    // DOS answers with the major number in the low byte, so 3.30 arrives as AX = 1E03h and has to
    // be swapped before versions compare in order.
    return version_number(regs.al(), regs.ah());
}

FarAddress indos_address(Pc& pc) {
    return query_address(pc, fn::kInDosAddress);
}

FarAddress get_dta(Pc& pc) {
    return query_address(pc, fn::kGetDta);
}

void set_dta(Pc& pc, FarAddress dta) {
    Registers regs{};
    set_address(regs, dta);
    dos(pc, fn::kSetDta, regs);
}

uint16_t get_psp(Pc& pc) {
    Registers regs{};
    return dos(pc, fn::kGetPsp, regs).bx;
}

void set_psp(Pc& pc, uint16_t psp) {
    Registers regs{};
    regs.bx = psp;
    dos(pc, fn::kSetPsp, regs);
}

uint8_t get_break(Pc& pc) {
    Registers regs{};
    regs.set_al(dos_value::kGetBreak);
    return dos(pc, fn::kBreak, regs).dl();
}

void set_break(Pc& pc, uint8_t state) {
    Registers regs{};
    regs.set_al(dos_value::kSetBreak);
    regs.set_dl(state);
    dos(pc, fn::kBreak, regs);
}

void free(Pc& pc, uint16_t segment) {
    Registers regs{};
    regs.es = segment;
    dos(pc, fn::kFree, regs);
}

// The paragraphs are 16 bytes each and count from the PSP, whose 100h bytes take the first 10h of
// them.
void keep(Pc& pc, uint8_t exit_code, uint16_t paragraphs) {
    Registers regs{};
    regs.set_al(exit_code);
    regs.dx = paragraphs;
    dos(pc, fn::kKeep, regs);
}

bool open(Pc& pc, FarAddress name, Access access, uint16_t& handle) {
    return open_name(pc, fn::kOpen, name, uint8_t(access), handle);
}

// CX stays 0 from the zeroed block, giving a file without special attributes. An existing file of
// that name is cut to length 0.
bool create(Pc& pc, FarAddress name, uint16_t& handle) {
    return open_name(pc, fn::kCreate, name, 0, handle);
}

bool read(Pc& pc, uint16_t handle, FarAddress buffer, uint16_t count, uint16_t& got) {
    return transfer(pc, fn::kRead, handle, buffer, count, got);
}

bool write(Pc& pc, uint16_t handle, FarAddress buffer, uint16_t count, uint16_t& put) {
    return transfer(pc, fn::kWrite, handle, buffer, count, put);
}

bool seek(Pc& pc, uint16_t handle, int32_t distance, From from, uint32_t& position) {
    Registers regs{};
    regs.set_al(uint8_t(from));
    regs.bx = handle;
    // The distance travels as its two's complement bits: -2 becomes CX = FFFFh, DX = FFFEh.
    regs.cx = uint16_t(uint32_t(distance) >> 16);
    regs.dx = uint16_t(distance);
    dos(pc, fn::kSeek, regs);
    // DX = 1 and AX = 0200h make 10200h. After a failure AX is the error code, so position means
    // something only when the result is true.
    position = uint32_t(regs.dx) << 16 | regs.ax;
    return !regs.carry();
}

bool close(Pc& pc, uint16_t handle) {
    Registers regs{};
    regs.bx = handle;
    return !dos(pc, fn::kClose, regs).carry();
}

bool delete_file(Pc& pc, FarAddress name) {
    Registers regs{};
    set_address(regs, name);
    return !dos(pc, fn::kDeleteFile, regs).carry();
}

bool rename(Pc& pc, FarAddress from, FarAddress to) {
    Registers regs{};
    set_address(regs, from);
    regs.di = to.offset;
    regs.es = to.segment;
    return !dos(pc, fn::kRename, regs).carry();
}

} // namespace platform::int21
