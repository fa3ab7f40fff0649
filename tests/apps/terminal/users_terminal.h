// A program on a pseudo-terminal that the test plays as the user's terminal: what the program
// sends is kept as it came and shown in a terminal model, and keys are written to it as a
// terminal sends them. A tmux client attached this way shows what capture-pane cannot: tmux's
// pop-ups.
#pragma once

#include "apps/terminal/child_process.h"
#include "apps/terminal/child_screen.h"

#include <functional>
#include <string>
#include <vector>

namespace terminal::testing {

class UsersTerminal {
  public:
    explicit UsersTerminal(const std::vector<std::string>& argv, int columns = 80, int rows = 25,
                           const char* term = "xterm-256color");
    // Reads for up to `ms`; what arrived is kept in `sent` and shown in the model.
    void pump(int ms);
    bool until(const std::function<bool()>& ready, int timeout_ms = 10000);
    bool until_sent(const std::string& bytes, size_t from = 0);
    // Row `r` of the model as UTF-8, every column.
    std::string row(int r) const;
    bool until_row_has(int r, const std::string& text);
    void send(const std::string& keys);
    // Sends as much of `keys` as the program takes within `ms`, reading what it sends meanwhile;
    // the bytes taken.
    size_t send_for(const std::string& keys, int ms);
    ChildProcess& process() { return program_; }

    std::string sent;
    ChildScreen model;

  private:
    ChildProcess program_;
    int columns_;
};

} // namespace terminal::testing
