// The PC as the resident code sees it: memory by far address, ports, the interrupt flag, software
// interrupts through the vector table, native handlers bound to far addresses, and the run-time
// environment of the running program.
//
// resident/ and framework/ reach the machine only through this interface. It is implemented by the
// simulated PC on the host and for a real-mode DOS machine (platform/dos/), so it uses no host
// header, no heap and no exceptions.
//
// On the host the interface is virtual. The DOS build (ZANT_DOS) has one PC, known when the code is
// compiled: there the same functions are plain members, defined by platform/dos/, so that every
// call is direct and the small ones are inlined.
#pragma once

#include <stdint.h>

#if defined(ZANT_DOS)
#define ZANT_PC_VIRTUAL
#define ZANT_PC_ABSTRACT
#define ZANT_PC_OVERRIDE
#else
#define ZANT_PC_VIRTUAL virtual
#define ZANT_PC_ABSTRACT = 0
#define ZANT_PC_OVERRIDE override
#endif

namespace platform {

// A real-mode address, stored as on the PC: 16-bit offset first, then the 16-bit segment.
struct FarAddress {
    uint16_t offset;
    uint16_t segment;

    constexpr uint32_t linear() const { return (uint32_t(segment) << 4) + offset; }
    // Inlined even where the DOS build optimises for size: a call costs more than the test.
    [[gnu::always_inline]] constexpr bool is_nil() const { return offset == 0 && segment == 0; }
    constexpr FarAddress plus(uint16_t n) const { return {uint16_t(offset + n), segment}; }
    friend constexpr bool operator==(FarAddress a, FarAddress b) {
        return a.offset == b.offset && a.segment == b.segment;
    }
};
static_assert(sizeof(FarAddress) == 4);

constexpr FarAddress kNil{0, 0};

// The FLAGS bits that services report through.
namespace flag {
constexpr uint16_t kCarry = 0x0001;
constexpr uint16_t kZero = 0x0040;
constexpr uint16_t kInterrupt = 0x0200;
} // namespace flag

// The registers a service call or an interrupt handler works with, in the order of the framework's
// register block: AX, BX, CX, DX, BP, SI, DI, DS, ES, FLAGS.
struct Registers {
    uint16_t ax, bx, cx, dx, bp, si, di, ds, es, flags;

    constexpr uint8_t ah() const { return uint8_t(ax >> 8); }
    constexpr uint8_t al() const { return uint8_t(ax); }
    constexpr uint8_t bh() const { return uint8_t(bx >> 8); }
    constexpr uint8_t bl() const { return uint8_t(bx); }
    constexpr uint8_t ch() const { return uint8_t(cx >> 8); }
    constexpr uint8_t cl() const { return uint8_t(cx); }
    constexpr uint8_t dh() const { return uint8_t(dx >> 8); }
    constexpr uint8_t dl() const { return uint8_t(dx); }
    // Inlined even where the DOS build optimises for size: the call costs more than the store.
    [[gnu::always_inline]] constexpr void set_ah(uint8_t v) {
        ax = uint16_t((ax & 0x00FF) | (v << 8));
    }
    constexpr void set_al(uint8_t v) { ax = uint16_t((ax & 0xFF00) | v); }
    constexpr void set_bh(uint8_t v) { bx = uint16_t((bx & 0x00FF) | (v << 8)); }
    constexpr void set_bl(uint8_t v) { bx = uint16_t((bx & 0xFF00) | v); }
    constexpr void set_ch(uint8_t v) { cx = uint16_t((cx & 0x00FF) | (v << 8)); }
    constexpr void set_cl(uint8_t v) { cx = uint16_t((cx & 0xFF00) | v); }
    constexpr void set_dh(uint8_t v) { dx = uint16_t((dx & 0x00FF) | (v << 8)); }
    constexpr void set_dl(uint8_t v) { dx = uint16_t((dx & 0xFF00) | v); }
    constexpr bool carry() const { return (flags & flag::kCarry) != 0; }
    constexpr bool zero() const { return (flags & flag::kZero) != 0; }
    constexpr void set_flag(uint16_t bit, bool on) {
        flags = on ? uint16_t(flags | bit) : uint16_t(flags & ~bit);
    }
};
static_assert(sizeof(Registers) == 20);

// A native interrupt handler: called with its bound context and the registers of the interrupted
// code; what it leaves in `regs` is what the interrupted code continues with.
using HandlerFunction = void (*)(void* context, Registers& regs);

// A procedure run by `call_escapable`.
using EscapableFunction = void (*)(void* context);

// An exit hook of the program's run-time environment.
using ExitHook = void (*)(void* context);

class Pc {
  public:
    // Memory, little-endian, by far address; offsets wrap within the segment as on the 8086.
    ZANT_PC_VIRTUAL uint8_t read_byte(FarAddress at) ZANT_PC_ABSTRACT;
    ZANT_PC_VIRTUAL void write_byte(FarAddress at, uint8_t value) ZANT_PC_ABSTRACT;
    uint16_t read_word(FarAddress at) {
        return uint16_t(read_byte(at) | (read_byte(at.plus(1)) << 8));
    }
    void write_word(FarAddress at, uint16_t value) {
        write_byte(at, uint8_t(value));
        write_byte(at.plus(1), uint8_t(value >> 8));
    }
    FarAddress read_far(FarAddress at) { return {read_word(at), read_word(at.plus(2))}; }
    void write_far(FarAddress at, FarAddress value) {
        write_word(at, value.offset);
        write_word(at.plus(2), value.segment);
    }

    // The far address of an object of the running program's own data (its image lies in the PC's
    // memory), so that other programs and the BIOS can reach it.
    ZANT_PC_VIRTUAL FarAddress far_address_of(const void* object) ZANT_PC_ABSTRACT;

    // I/O ports.
    ZANT_PC_VIRTUAL uint8_t in(uint16_t port)ZANT_PC_ABSTRACT;
    ZANT_PC_VIRTUAL void out(uint16_t port, uint8_t value) ZANT_PC_ABSTRACT;

    // The interrupt flag (CLI, STI, and the IF bit of FLAGS).
    ZANT_PC_VIRTUAL void disable_interrupts() ZANT_PC_ABSTRACT;
    ZANT_PC_VIRTUAL void enable_interrupts() ZANT_PC_ABSTRACT;
    ZANT_PC_VIRTUAL bool interrupts_enabled() ZANT_PC_ABSTRACT;

    // HLT: wait for the next hardware interrupt, delivering it (time passes only here and in the
    // BIOS keyboard services while no key is waiting).
    ZANT_PC_VIRTUAL void halt() ZANT_PC_ABSTRACT;

    // INT n: call whatever the vector table holds for interrupt n. The interrupt flag goes into
    // regs.flags (the flags word the INT pushes), the handler starts with interrupts disabled, and
    // afterwards the interrupt flag is the one in regs.flags, as after IRET.
    ZANT_PC_VIRTUAL void interrupt(uint8_t number, Registers& regs) ZANT_PC_ABSTRACT;

    // Call a handler as an interrupt would (FLAGS pushed with the return address), so that
    // "calling the previous handler" reaches whatever is bound at that far address. regs.flags is
    // the flags word of that frame (normally the caller's own, passed on unchanged); handlers give
    // their results in regs (carry and zero flag included), and afterwards the interrupt flag is
    // the one in regs.flags. An address with nothing bound that holds the byte CFh (IRET) returns
    // at once.
    ZANT_PC_VIRTUAL void call_handler(FarAddress handler, Registers& regs) ZANT_PC_ABSTRACT;

    // Bind a native handler to a far address in the running program's code, so that a vector can
    // point to it. The same function and context give the same address again.
    ZANT_PC_VIRTUAL FarAddress bind_handler(HandlerFunction function,
                                            void* context) ZANT_PC_ABSTRACT;

    // The stack pointer SS:SP of the code now running, and switching it: what runs from then on
    // (a call_escapable's function, the interrupts it meets) runs on the new stack. Whoever
    // switches puts the old one back before the interrupted code goes on.
    ZANT_PC_VIRTUAL FarAddress stack_pointer() ZANT_PC_ABSTRACT;
    ZANT_PC_VIRTUAL void set_stack_pointer(FarAddress top) ZANT_PC_ABSTRACT;

    // Run `function` so that `escape` (from any depth inside it) returns here at once. Gives false
    // when it was left through `escape`. Calls nest; `escape` leaves the innermost.
    ZANT_PC_VIRTUAL bool call_escapable(EscapableFunction function, void* context) ZANT_PC_ABSTRACT;
    [[noreturn]] ZANT_PC_VIRTUAL void escape() ZANT_PC_ABSTRACT;

    // The run-time environment of the running program (its own start-up and termination code).
    //
    // Exit hooks run at every ordinary termination (`terminate`, or `main` returning), the last
    // added first; each is taken off the list before it runs, so a hook that ends the program again
    // hands on to the ones added before it. They do not run when the program stays resident or
    // when DOS ends it directly (INT 21h 4Ch). False: no room for another hook.
    ZANT_PC_VIRTUAL bool add_exit_hook(ExitHook hook, void* context) ZANT_PC_ABSTRACT;
    // End the program in the ordinary way: run the exit hooks, put back the vectors that the
    // run-time's start-up took over (00h, 02h, 23h, 75h), and end through DOS (INT 21h 4Ch).
    [[noreturn]] ZANT_PC_VIRTUAL void terminate(uint8_t exit_code) ZANT_PC_ABSTRACT;
    // The first free byte of the program's heap (its block ends at or after it).
    ZANT_PC_VIRTUAL FarAddress heap_top() ZANT_PC_ABSTRACT;
    // A vector as it was before the run-time's start-up (recorded for 00h, 02h, 1Bh, 23h, 24h and
    // 75h; nil for any other number).
    ZANT_PC_VIRTUAL FarAddress startup_vector(uint8_t number) ZANT_PC_ABSTRACT;

  protected:
    ~Pc() = default;
};

} // namespace platform
