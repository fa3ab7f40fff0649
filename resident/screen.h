// The pop-up's screen: the checks and set-up of each pop-up, video memory with the CGA retrace
// wait, the BIOS video and keyboard calls, the saved window area, the frames, the help lines and
// the error line. Rows and columns count from 0; texts are CP866.
#pragma once

#include "dictionary/length_string.h"
#include "platform/pc.h"
#include "resident/keys.h"
#include "resident/window_codes.h"

#include <stddef.h>
#include <stdint.h>

namespace resident {

class Screen {
  public:
    explicit Screen(platform::Pc& pc) : pc_(pc) {}

    // False when the screen is no 80-column text mode; then nothing has been touched.
    bool setup();
    // Puts the foreground program's cursor and the saved rows back.
    void teardown();

    void save_window_area();
    void restore_window_area();

    void write_at(const uint8_t* chars, size_t count, uint8_t row, uint8_t column,
                  uint8_t attribute);
    template <size_t N>
    void write_at(const dictionary::LengthString<N>& text, uint8_t row, uint8_t column,
                  uint8_t attribute) {
        write_at(text.data(), text.length(), row, column, attribute);
    }
    void set_attributes(uint8_t count, uint8_t row, uint8_t column, uint8_t attribute);
    uint8_t character_at(uint8_t row, uint8_t column);

    // Through the video BIOS, freed rows blank in the normal attribute.
    void blank_region(uint8_t left, uint8_t top, uint8_t right, uint8_t bottom);
    void scroll_region_up(uint8_t left, uint8_t top, uint8_t right, uint8_t bottom, uint8_t lines);
    void scroll_region_down(uint8_t left, uint8_t top, uint8_t right, uint8_t bottom,
                            uint8_t lines);

    void set_cursor(uint8_t row, uint8_t column, uint16_t shape);
    void hide_cursor(uint8_t row, uint8_t column) { set_cursor(row, column, kHiddenCursor); }
    Key read_key();

    // The title is cut to the frame's inner width where it is stored, so later redraws agree.
    template <size_t N>
    void draw_frame(uint8_t left, uint8_t top, uint8_t right, uint8_t bottom, uint8_t frame,
                    uint8_t title_attribute, dictionary::LengthString<N>& title) {
        uint8_t inner = uint8_t(right - left - 1);
        if (title.length() > inner) title.set_length(inner);
        draw_frame_lines(left, top, right, bottom, frame);
        if (!title.empty())
            write_at(title, top, uint8_t(left + (right - left + 1 - title.length()) / 2),
                     title_attribute);
    }
    void show_top_line();
    // The help of the dictionary's keys with the search field, or a blank line when no dictionary
    // is loaded.
    void show_bottom_line(bool dictionary_loaded);
    // Shows the message on the bottom line with the tone, waits for ESC and puts both help lines
    // back.
    void show_error(const uint8_t* message, size_t length, bool dictionary_loaded);
    template <size_t N>
    void show_error(const dictionary::LengthString<N>& message, bool dictionary_loaded) {
        show_error(message.data(), message.length(), dictionary_loaded);
    }

    platform::Pc& pc() { return pc_; }
    const Attributes& attributes() const { return attributes_; }
    uint8_t last_row() const { return last_row_; }
    LineBuffer& line() { return line_; }

    // The cursor of the active page as the BIOS keeps it.
    // Row in the high byte, column in the low byte.
    uint16_t cursor_position();
    bool cursor_hidden();

  private:
    platform::FarAddress cell(uint8_t row, uint8_t column) const;
    void begin_access();
    void end_access();
    uint8_t active_page();
    void scroll(uint8_t function, uint8_t left, uint8_t top, uint8_t right, uint8_t bottom,
                uint8_t lines);
    void draw_frame_lines(uint8_t left, uint8_t top, uint8_t right, uint8_t bottom,
                          uint8_t attribute);
    void put_cell(uint8_t row, uint8_t column, uint8_t character, uint8_t attribute);

    platform::Pc& pc_;
    platform::FarAddress base_{};
    bool snow_check_ = false;
    uint8_t last_row_ = 24;
    Attributes attributes_ = kColourAttributes;
    uint16_t saved_cursor_position_ = 0;
    uint16_t saved_cursor_shape_ = 0;
    uint8_t save_area_[kWindowRows * kColumns * 2] = {};
    LineBuffer line_;
};

} // namespace resident
