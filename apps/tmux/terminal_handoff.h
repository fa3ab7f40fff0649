// How the pop-up's terminal reaches the zant that runs the PC: the program in tmux's pop-up
// (`zant-popup SOCKET`, zant_popup.c) hands its terminal over a Unix socket in a folder of the
// user's own and waits until it is told (by the socket's end) that the pop-up is done. Meanwhile
// the zant that opened the pop-up draws ZANT's window on that terminal and reads its keys, so that
// the PC is made ready while tmux starts the pop-up.
#pragma once

#include <filesystem>
#include <functional>
#include <string>

namespace tmux {

class TerminalHandoff {
  public:
    TerminalHandoff() = default;
    TerminalHandoff(const TerminalHandoff&) = delete;
    TerminalHandoff& operator=(const TerminalHandoff&) = delete;
    // Closes what is open and removes the socket and its folder.
    ~TerminalHandoff();

    // A socket to listen on, in a new folder only the user can enter. False with `error`.
    bool listen(std::string& error);
    const std::filesystem::path& socket_path() const { return socket_; }

    // The terminal handed over, waiting up to `timeout_ms` for it while `coming` holds; -1 (and
    // `error`) when none came. It stays ours until `finish`.
    int take_terminal(int timeout_ms, const std::function<bool()>& coming, std::string& error);
    // Gives the terminal back and tells the program in the pop-up to end.
    void finish();

  private:
    std::filesystem::path folder_, socket_;
    int listener_ = -1, peer_ = -1, terminal_ = -1;
};

} // namespace tmux
