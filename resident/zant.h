// ZANT as a program: all of its state in one object that lives in its own memory block, and the
// start-up that checks, registers the hotkey, hooks the keyboard service and stays resident.
#pragma once

#include "framework/framework.h"
#include "platform/program.h"
#include "resident/browser.h"
#include "resident/dialogue.h"
#include "resident/dos_file.h"
#include "resident/loaded_dictionary.h"
#include "resident/screen.h"
#include "resident/typing.h"

#include <stddef.h>
#include <stdint.h>

namespace resident {

// The stack ZANT asks for: the pop-up runs on the part of it below the start-up frame.
constexpr uint16_t kStackBytes = 1700;

class Zant final : public platform::Program {
  public:
    explicit Zant(platform::Pc& pc);
    void main(platform::Pc& pc) ZANT_PC_OVERRIDE;

    // For tests and measurements, which also fetch and search from inside a pop-up.
    LoadedDictionary& dictionary() { return dictionary_; }
    Browser& browser() { return browser_; }
    TypingFeeder& typing() { return typing_; }

  private:
    void print(const uint8_t* text, size_t length);
    template <size_t N> void print(const dictionary::LengthString<N>& text) {
        print(text.data(), text.length());
    }
    // Prints the message and ends the program with exit code 1 (it does not come back).
    void refuse(const uint8_t* message, size_t length);
    void take_dictionary_name();
    void take_program_directory();

    platform::Pc& pc_;
    framework::Framework framework_;
    DosFile dictionary_file_;
    DosFile notes_file_;
    LoadedDictionary dictionary_;
    Screen screen_;
    Browser browser_;
    TypingFeeder typing_;
    Dialogue dialogue_;
    dictionary::LengthString<8> resident_id_;
    // The dictionary file's read-ahead: a record fetch takes a few DOS calls per buffer, not four
    // per record. 448 bytes, not 512: the rest keeps ZANT within its 32 KB.
    uint8_t read_ahead_[448] = {};
};

} // namespace resident
