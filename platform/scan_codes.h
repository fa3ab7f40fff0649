// Keyboard scan codes, set 1, as the keyboard controller gives them at port 60h: the make code of
// each key; its release is the make code with kRelease set.
#pragma once

#include <stdint.h>

namespace platform::scan {

constexpr uint8_t kRelease = 0x80;
constexpr uint8_t kExtendedPrefix = 0xE0; // before the codes of the grey keys of AT keyboards
constexpr uint8_t kHighestKey = 0x53;     // Del: the last key of the 83-key keyboard

constexpr uint8_t kEsc = 0x01;
constexpr uint8_t k1 = 0x02, k2 = 0x03, k3 = 0x04, k4 = 0x05, k5 = 0x06;
constexpr uint8_t k6 = 0x07, k7 = 0x08, k8 = 0x09, k9 = 0x0A, k0 = 0x0B;
constexpr uint8_t kMinus = 0x0C, kEquals = 0x0D, kBackspace = 0x0E, kTab = 0x0F;
constexpr uint8_t kQ = 0x10, kW = 0x11, kE = 0x12, kR = 0x13, kT = 0x14, kY = 0x15;
constexpr uint8_t kU = 0x16, kI = 0x17, kO = 0x18, kP = 0x19;
constexpr uint8_t kLeftBracket = 0x1A, kRightBracket = 0x1B, kEnter = 0x1C, kCtrl = 0x1D;
constexpr uint8_t kA = 0x1E, kS = 0x1F, kD = 0x20, kF = 0x21, kG = 0x22, kH = 0x23;
constexpr uint8_t kJ = 0x24, kK = 0x25, kL = 0x26;
constexpr uint8_t kSemicolon = 0x27, kApostrophe = 0x28, kBackquote = 0x29;
constexpr uint8_t kLeftShift = 0x2A, kBackslash = 0x2B;
constexpr uint8_t kZ = 0x2C, kX = 0x2D, kC = 0x2E, kV = 0x2F, kB = 0x30, kN = 0x31, kM = 0x32;
constexpr uint8_t kComma = 0x33, kPeriod = 0x34, kSlash = 0x35, kRightShift = 0x36;
constexpr uint8_t kKeypadMultiply = 0x37, kAlt = 0x38, kSpace = 0x39, kCapsLock = 0x3A;
constexpr uint8_t kF1 = 0x3B, kF2 = 0x3C, kF3 = 0x3D, kF4 = 0x3E, kF5 = 0x3F;
constexpr uint8_t kF6 = 0x40, kF7 = 0x41, kF8 = 0x42, kF9 = 0x43, kF10 = 0x44;
constexpr uint8_t kNumLock = 0x45, kScrollLock = 0x46;
constexpr uint8_t kHome = 0x47, kUp = 0x48, kPageUp = 0x49, kKeypadMinus = 0x4A;
constexpr uint8_t kLeft = 0x4B, kKeypad5 = 0x4C, kRight = 0x4D, kKeypadPlus = 0x4E;
constexpr uint8_t kEnd = 0x4F, kDown = 0x50, kPageDown = 0x51, kInsert = 0x52, kDelete = 0x53;
constexpr uint8_t kF11 = 0x57, kF12 = 0x58;

} // namespace platform::scan
