// The interrupt numbers that the BIOS, DOS, ZANT and its framework use.
#pragma once

#include <stdint.h>

namespace platform::vec {

constexpr uint8_t kDivideError = 0x00;
constexpr uint8_t kNmi = 0x02;
constexpr uint8_t kTimer = 0x08;    // IRQ 0
constexpr uint8_t kKeyboard = 0x09; // IRQ 1
constexpr uint8_t kVideo = 0x10;
constexpr uint8_t kDisk = 0x13;
constexpr uint8_t kSerial = 0x14;
constexpr uint8_t kKeyboardService = 0x16;
constexpr uint8_t kPrinter = 0x17;
constexpr uint8_t kCtrlBreak = 0x1B;
constexpr uint8_t kUserTick = 0x1C;
constexpr uint8_t kDos = 0x21;
constexpr uint8_t kTerminateAddress = 0x22;
constexpr uint8_t kCtrlC = 0x23;
constexpr uint8_t kCriticalError = 0x24;
constexpr uint8_t kAbsoluteRead = 0x25;
constexpr uint8_t kAbsoluteWrite = 0x26;
constexpr uint8_t kDosIdle = 0x28;
constexpr uint8_t kCoprocessorError = 0x75;

// The first vector of the hardware interrupts 0 to 7 (timer, keyboard, ...).
constexpr uint8_t kFirstIrq = 0x08;

} // namespace platform::vec
