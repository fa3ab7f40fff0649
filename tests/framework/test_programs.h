// Programs that the framework tests run on the simulated PC: a resident program of the framework
// with a pop-up the test describes, a resident program that records or answers interrupts in
// front of which the framework's guards are put, and a program whose main the test writes.
#pragma once

#include "framework/framework.h"
#include "platform/int21.h"
#include "platform/program.h"
#include "platform/sim/machine.h"

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace framework_test {

using platform::FarAddress;
using platform::Pc;
using platform::Registers;
using namespace platform::sim;
namespace int21 = platform::int21;

[[noreturn]] void keep(Pc& pc, uint16_t paragraphs = 0x200);

class Tsr;
struct TsrOptions {
    std::string name = "TEST 1.0";
    uint16_t hotkey = 0x0839; // Alt-Space
    bool uses_dos = true;
    bool enable = true;
    std::function<void(Tsr&, Pc&, framework::RegisterBlock*)> popup; // what each pop-up does
    std::function<void(Tsr&, Pc&)> before_resident;                  // at the end of start-up
    bool own_stack = false; // the pop-up runs on a stack in the data segment, not the start-up one
};

// A resident program of the framework, started as ZANT starts.
class Tsr final : public platform::Program {
  public:
    explicit Tsr(TsrOptions options) : options_(std::move(options)) {}
    void main(Pc& pc) override;

    framework::Framework fw;
    uint8_t name[32] = {};
    int popups = 0;
    uint16_t stack[256] = {};
    bool add_hotkey_result = false;

  private:
    static void popup_entry(void* self, framework::RegisterBlock* block);
    Pc* pc_ = nullptr;
    TsrOptions options_;
};

// A resident program loaded before the framework: for each interrupt it takes over it either
// produces fixed results (registers and flags) or records the call and chains to what was there.
class Recorder final : public platform::Program {
  public:
    explicit Recorder(std::map<uint8_t, std::optional<Registers>> vectors)
        : vectors_(std::move(vectors)) {}
    void main(Pc& pc) override;

    std::map<uint8_t, int> calls;
    std::map<uint8_t, Registers> seen; // the registers of the last call
    std::vector<uint8_t> scan_codes;   // read at port 60h by its keyboard handler
    std::map<uint8_t, FarAddress> previous;

  private:
    struct Slot {
        Recorder* self;
        uint8_t number;
    };
    static void handler(void* slot, Registers& regs);
    Pc* pc_ = nullptr;
    std::map<uint8_t, std::optional<Registers>> vectors_;
    Slot slots_[8];
};

// A program whose main is the test's function.
class Custom final : public platform::Program {
  public:
    explicit Custom(std::function<void(Pc&)> body) : body_(std::move(body)) {}
    void main(Pc& pc) override { body_(pc); }

  private:
    std::function<void(Pc&)> body_;
};

// Scratch memory for DOS calls of a test's program: well below its stack pointer.
FarAddress scratch(Pc& pc);
// An ASCIIZ string at `at`.
FarAddress put_string(Pc& pc, FarAddress at, std::string_view text);
// INT 21h 3Dh; the handle, or the error with carry.
Registers open_file(Pc& pc, std::string_view name, uint8_t mode = platform::dos_value::kReadWrite);
Registers read_file(Pc& pc, uint16_t handle, uint16_t count);
// Write to the printer (handle 4) through DOS.
void print(Pc& pc, std::string_view text);
uint32_t bios_ticks(Pc& pc);

// Press Alt-Space.
void alt_space(EventQueue& events);
// The vectors the framework takes over, as they are now.
std::map<uint8_t, FarAddress> guarded_vectors(Machine& m);

} // namespace framework_test
