// What an activation keeps: the escape context through which a pop-up can be left from any depth,
// and the interrupted program's DOS context while a DOS-using pop-up runs.
#pragma once

#include "platform/pc.h"

namespace framework {

// Where the procedure of the innermost activation can be left to: its stack and resume point.
struct EscapeContext {
    uint16_t stack_segment;
    uint16_t stack_pointer;
    uint16_t resume_point; // one of the values below
};

enum ResumePoint : uint16_t {
    kNoActivation = 0,
    kResumeActivation = 1, // the end of the activation (a procedure that does not use DOS)
    kResumeDosContext = 2, // the restoring of the DOS context, then the end of the activation
};

struct SavedDosContext {
    uint8_t break_state;
    platform::FarAddress vector_02, vector_1b, vector_23, vector_24, vector_75;
    platform::FarAddress dta;
    uint16_t psp;
};

} // namespace framework
