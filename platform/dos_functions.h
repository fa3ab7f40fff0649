// DOS: the INT 21h function numbers (AH) the system calls, their error codes, and the values that
// pass through them.
#pragma once

#include <stdint.h>

namespace platform::dos_fn {
constexpr uint8_t kOldTerminate = 0x00; // CS = the PSP
constexpr uint8_t kReadWithEcho = 0x01;
constexpr uint8_t kDisplayCharacter = 0x02; // DL
constexpr uint8_t kDirectConsole = 0x06;    // DL = FFh: input without waiting
constexpr uint8_t kReadRaw = 0x07;          // no echo, no Ctrl-C check
constexpr uint8_t kReadNoEcho = 0x08;
constexpr uint8_t kPrintString = 0x09; // DS:DX, ends at '$'
constexpr uint8_t kReadLine = 0x0A;    // DS:DX buffer: size, count, characters
constexpr uint8_t kInputStatus = 0x0B;
constexpr uint8_t kSelectDrive = 0x0E;      // DL = drive (0 = A:) -> AL drives
constexpr uint8_t kCurrentDrive = 0x19;     // -> AL drive (0 = A:)
constexpr uint8_t kSetDta = 0x1A;           // DS:DX
constexpr uint8_t kSetVector = 0x25;        // AL = number, DS:DX = handler
constexpr uint8_t kGetDta = 0x2F;           // -> ES:BX
constexpr uint8_t kVersion = 0x30;          // -> AL major, AH minor
constexpr uint8_t kKeep = 0x31;             // AL = exit code, DX = paragraphs kept
constexpr uint8_t kBreak = 0x33;            // AL = kGetBreak / kSetBreak, DL = state
constexpr uint8_t kInDosAddress = 0x34;     // -> ES:BX
constexpr uint8_t kGetVector = 0x35;        // AL = number -> ES:BX
constexpr uint8_t kChangeDirectory = 0x3B;  // DS:DX path
constexpr uint8_t kCreate = 0x3C;           // DS:DX name, CX attributes -> AX handle
constexpr uint8_t kOpen = 0x3D;             // DS:DX name, AL access mode -> AX handle
constexpr uint8_t kClose = 0x3E;            // BX handle
constexpr uint8_t kRead = 0x3F;             // BX handle, CX count, DS:DX buffer -> AX count
constexpr uint8_t kWrite = 0x40;            // BX handle, CX count, DS:DX buffer -> AX count
constexpr uint8_t kDeleteFile = 0x41;       // DS:DX name
constexpr uint8_t kSeek = 0x42;             // AL origin, BX handle, CX:DX offset -> DX:AX position
constexpr uint8_t kAttributes = 0x43;       // AL = kGetAttributes / kSetAttributes, CX, DS:DX name
constexpr uint8_t kCurrentDirectory = 0x47; // DL = drive (0 = current), DS:SI buffer
constexpr uint8_t kAllocate = 0x48;         // BX paragraphs -> AX segment
constexpr uint8_t kFree = 0x49;             // ES = segment of the block
constexpr uint8_t kResize = 0x4A;           // ES = segment, BX = paragraphs
constexpr uint8_t kExit = 0x4C;             // AL = exit code
constexpr uint8_t kExitCode = 0x4D;         // -> AL code, AH how the child ended
constexpr uint8_t kSetPsp = 0x50;           // BX
constexpr uint8_t kGetPsp = 0x51;           // -> BX
constexpr uint8_t kRename = 0x56;           // DS:DX old name, ES:DI new name
constexpr uint8_t kGetPspAlias = 0x62;      // -> BX (DOS 3 and later)
} // namespace platform::dos_fn

namespace platform::dos_value {
// Function 06h: DL = this asks for input without waiting (any other DL is written).
constexpr uint8_t kDirectInput = 0xFF;
// Function 33h
constexpr uint8_t kGetBreak = 0x00;
constexpr uint8_t kSetBreak = 0x01;
// Function 3Dh access modes
constexpr uint8_t kReadOnly = 0x00;
constexpr uint8_t kWriteOnly = 0x01;
constexpr uint8_t kReadWrite = 0x02;
// Function 42h origins
constexpr uint8_t kFromStart = 0x00;
constexpr uint8_t kFromCurrent = 0x01;
constexpr uint8_t kFromEnd = 0x02;
// Function 43h
constexpr uint8_t kGetAttributes = 0x00;
constexpr uint8_t kSetAttributes = 0x01;
constexpr uint16_t kReadOnlyAttribute = 0x01;
// Answers of a critical-error handler (INT 24h) in AL.
constexpr uint8_t kIgnore = 0x00;
constexpr uint8_t kRetry = 0x01;
constexpr uint8_t kAbort = 0x02;
constexpr uint8_t kFail = 0x03;
// How a child ended (function 4Dh, AH).
constexpr uint8_t kEndedNormally = 0x00;
constexpr uint8_t kEndedByCtrlC = 0x01;
constexpr uint8_t kEndedByCriticalError = 0x02;
constexpr uint8_t kEndedResident = 0x03;
// Standard handles.
constexpr uint16_t kStandardInput = 0;
constexpr uint16_t kStandardOutput = 1;
constexpr uint16_t kStandardError = 2;
constexpr uint16_t kStandardAux = 3;
constexpr uint16_t kStandardPrinter = 4;
} // namespace platform::dos_value

namespace platform::dos_error {
constexpr uint16_t kInvalidFunction = 0x01;
constexpr uint16_t kFileNotFound = 0x02;
constexpr uint16_t kPathNotFound = 0x03;
constexpr uint16_t kTooManyOpenFiles = 0x04;
constexpr uint16_t kAccessDenied = 0x05;
constexpr uint16_t kInvalidHandle = 0x06;
constexpr uint16_t kMemoryDamaged = 0x07;
constexpr uint16_t kInsufficientMemory = 0x08;
constexpr uint16_t kInvalidBlock = 0x09;
constexpr uint16_t kInvalidAccessMode = 0x0C;
constexpr uint16_t kInvalidDrive = 0x0F;
constexpr uint16_t kFailedOnCriticalError = 0x53;
} // namespace platform::dos_error

// Error codes in the low byte of DI for a critical-error handler.
namespace platform::critical_error {
constexpr uint16_t kWriteProtected = 0x00;
constexpr uint16_t kDriveNotReady = 0x02;
constexpr uint16_t kDataError = 0x04;
constexpr uint16_t kWriteFault = 0x0A;
constexpr uint16_t kReadFault = 0x0B;
constexpr uint16_t kGeneralFailure = 0x0C;
// AH bits of the critical-error handler's call.
constexpr uint8_t kWriting = 0x01;
constexpr uint8_t kFailAllowed = 0x08;
constexpr uint8_t kRetryAllowed = 0x10;
constexpr uint8_t kIgnoreAllowed = 0x20;
} // namespace platform::critical_error
