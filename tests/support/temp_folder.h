// A fresh folder for one test under the system's temporary folder ($TMPDIR or /tmp), named after
// the test with an ending of its own, so that tests and build trees running at once never share
// one; removed with everything in it at the end, whatever permissions a test took away.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace support {

class TempFolder {
  public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }

    void write(const std::string& name, const std::string& bytes) const;
    void write(const std::string& name, const std::vector<uint8_t>& bytes) const;
    std::string read(const std::string& name) const;
    std::vector<uint8_t> read_bytes(const std::string& name) const;
    bool exists(const std::string& name) const; // also a link that leads nowhere

    // Every file below the folder with its bytes (a directory as "<dir>", a link as its target).
    std::map<std::string, std::string> snapshot() const;

    // Lets every user read, write and enter the folder. Gives false, with the reason, when
    // another user could still not reach it because a folder above it is closed to them.
    bool open_up(std::string& why_not) const;

  private:
    std::string path_;
};

} // namespace support
