// A small resident program of the framework: Alt-Space opens a one-line pop-up at the top of the
// screen ("Framework demo: press Esc") until Esc, then puts the row back. Written as ZANT is:
// fixed buffers in its object, the machine only through platform::Pc.
#pragma once

#include "framework/framework.h"
#include "platform/program.h"

namespace framework_demo {

class Demo final : public platform::Program {
  public:
    static constexpr uint8_t kColumns = 80;
    static constexpr char kMessage[] = " Framework demo: press Esc ";

    void main(platform::Pc& pc) override;
    int popups() const { return popups_; }

  private:
    static void popup(void* self, framework::RegisterBlock* block);
    platform::FarAddress cell(uint8_t column);
    uint16_t read_key();

    platform::Pc* pc_ = nullptr;
    framework::Framework framework_;
    uint8_t name_[6] = {5, 'D', 'E', 'M', 'O', '1'};
    uint16_t saved_row_[kColumns] = {};
    int popups_ = 0;
};

} // namespace framework_demo
