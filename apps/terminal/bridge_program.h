// The foreground program of the PC under zant: it reads keys through the BIOS keyboard service
// (INT 16h, function 00h), as a DOS program does, and hands each to the host, which writes it to
// the program in the pseudo-terminal. While ZANT's pop-up is open it is interrupted inside that
// read, so the program underneath gets no keys, as it would get none on a PC.
#pragma once

#include "platform/program.h"

#include <cstdint>

namespace terminal {

class BridgeHost {
  public:
    // The bridge runs (its PSP is the current one).
    virtual void bridge_started() = 0;
    // A key word read; `slot` is the offset in the BIOS data area of the keyboard buffer slot it
    // was taken from (when it came from the buffer).
    virtual void key_read(uint16_t key_word, uint16_t slot) = 0;

  protected:
    ~BridgeHost() = default;
};

class BridgeProgram final : public platform::Program {
  public:
    explicit BridgeProgram(BridgeHost& host) : host_(host) {}
    void main(platform::Pc& pc) override;

  private:
    BridgeHost& host_;
};

// The keyboard buffer slot before `head` (the one a read has just taken).
uint16_t slot_before(uint16_t head);

} // namespace terminal
