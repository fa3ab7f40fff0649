// The display adapter (MDA, CGA, EGA or VGA) and the video BIOS (INT 10h): text modes 2, 3 and 7
// (and the others as far as the BIOS data area shows them), 25, 43 or 50 rows on EGA and VGA,
// cursor position and shape, pages, scrolling a rectangle, teletype output, EGA information, and
// the status port whose retrace bit toggles on every read.
#pragma once

#include "platform/bios_functions.h"
#include "platform/pc.h"
#include "platform/sim/machine.h"

#include <array>
#include <optional>

namespace platform::sim {

class Video {
  public:
    Video(Machine& machine, const MachineConfig& config);

    void boot(); // the mode and rows of the configuration, screen blank
    void bios_video_service(Registers& regs);
    // The status port of the adapter (3DAh colour, 3BAh monochrome); nullopt when it has none.
    std::optional<uint8_t> read_status(uint16_t port);

    FarAddress cell_address(int row, int column); // of the active page
    int rows();
    int columns();
    // 25, 43 (EGA, VGA) or 50 (VGA) rows; throws for a count the adapter cannot show.
    void set_text_rows(int rows);
    Cursor cursor();
    void teletype(uint8_t character);

  private:
    using Service = void (Video::*)(Registers&);

    void set_mode(Registers& regs);
    void set_cursor_shape(Registers& regs);
    void set_cursor_position(Registers& regs);
    void read_cursor(Registers& regs);
    void select_page(Registers& regs);
    void scroll_up(Registers& regs);
    void scroll_down(Registers& regs);
    void read_cell(Registers& regs);
    void write_cell(Registers& regs);
    void write_character(Registers& regs);
    void teletype_service(Registers& regs);
    void get_mode(Registers& regs);
    void alternate_select(Registers& regs);

    bool supports(uint8_t mode) const;
    bool has_ega_bios() const;
    bool can_show_rows(int rows) const;
    void apply_mode(uint8_t mode, bool clear);
    void set_rows(int rows);
    uint16_t text_segment();
    int pages();
    FarAddress page_cell(uint8_t page, int row, int column);
    void scroll(Registers& regs, bool up);
    void put_cursor(uint8_t page, int row, int column);

    Machine& machine_;
    Adapter adapter_;
    uint8_t boot_mode_;
    uint8_t boot_rows_;
    uint8_t status_ = 0;
    unsigned status_reads_ = 0;
    std::array<Service, video_fn::kCount> services_{};
};

} // namespace platform::sim
