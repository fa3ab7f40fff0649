// I/O ports of the PC and the bits and values written to them.
#pragma once

#include <stdint.h>

namespace platform::port {

constexpr uint16_t kPicCommand = 0x20; // interrupt controller: write kEndOfInterrupt
constexpr uint16_t kPicMask = 0x21;
constexpr uint16_t kTimerChannel0 = 0x40;
constexpr uint16_t kTimerChannel2 = 0x42; // speaker tone divisor, low byte then high byte
constexpr uint16_t kTimerCommand = 0x43;
constexpr uint16_t kKeyboardData = 0x60;  // the last scan code of the keyboard controller
constexpr uint16_t kSystemControl = 0x61; // speaker gate and data, keyboard acknowledge
constexpr uint16_t kMdaStatus = 0x3BA;
constexpr uint16_t kCgaStatus = 0x3DA;

} // namespace platform::port

namespace platform::port_value {

constexpr uint8_t kEndOfInterrupt = 0x20;
// Timer command: channel 2, low byte then high byte, mode 3 (square wave), binary.
constexpr uint8_t kChannel2SquareWave = 0xB6;
// System control port bits.
constexpr uint8_t kSpeakerGate = 0x01;
constexpr uint8_t kSpeakerData = 0x02;
constexpr uint8_t kKeyboardAcknowledge = 0x80;
// Status port bits.
constexpr uint8_t kHorizontalRetrace = 0x01;
constexpr uint8_t kVerticalRetrace = 0x08;
// The timer's input clock.
constexpr uint32_t kTimerClockHz = 1193182;

} // namespace platform::port_value
