// The pop-up as the user meets it: the entry that the framework calls, one dialogue a pass with
// its key loop, the drawing of the window, the loading sequence, the F6 prompt, the modes entered
// from the list (translation panel, headword scrolling, screen pointer) and removal by ^D.
#pragma once

#include "framework/framework.h"
#include "resident/browser.h"
#include "resident/dos_file.h"
#include "resident/loaded_dictionary.h"
#include "resident/picked_word.h"
#include "resident/screen.h"
#include "resident/typing.h"

#include <stdint.h>

namespace resident {

struct DialogueParts {
    Screen& screen;
    LoadedDictionary& dictionary;
    Browser& browser;
    TypingFeeder& typing;
    framework::Framework& framework;
    DosFile& notes_file;
};

class Dialogue {
  public:
    explicit Dialogue(const DialogueParts& parts) : parts_(parts) {}

    // The pop-up procedure registered with the hotkey; `context` is the Dialogue.
    static void popup_entry(void* context, framework::RegisterBlock* block);

    // The name from the command line is loaded at the first pop-up.
    void defer_load() { deferred_load_pending_ = true; }

  private:
    void run_passes();
    void popup_dialogue();
    void handle_key();
    void handle_dictionary_key();
    void redraw_window();
    void show_save_prompt();
    void restore_row13();
    void load_dictionary(bool deferred);
    void show_open_failure(dictionary::OpenResult result);
    void type_headword();
    size_t completed_length(const dictionary::Headword& word, size_t length) const;
    void remove_program();
    bool translation_panel();
    void show_browse_hint(uint16_t p);
    void scroll_headword();
    void screen_pointer();
    void move_pointer(uint8_t scan);

    DialogueParts parts_;
    PickedWord picked_word_;
    // The picked word as it stood when it ended at the foreground program's own cursor: the
    // headword typed is then only what completes it.
    PickedWord word_at_cursor_;
    bool pointer_pass_ = false;
    Key last_key_{};
    bool close_popup_ = false;
    bool read_new_key_ = true;
    bool row13_overlay_ = false;
    bool lookup_pending_ = false;
    bool popup_done_ = true;
    bool deferred_load_pending_ = false;
    uint8_t pointer_column_ = kPointerStartColumn;
    uint8_t pointer_row_ = kPointerStartRow;

    static constexpr uint8_t kPointerStartColumn = 39;
    static constexpr uint8_t kPointerStartRow = 12;
};

} // namespace resident
